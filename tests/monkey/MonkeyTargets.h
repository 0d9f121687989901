#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

/// What a place on screen is to the monkey, which weighs its choices by it.
enum class TargetKind {
    Tool, ///< a picture on the tool shelf (below a node named "page")
    Box, ///< a box on the shelf (its name holds "box"), which opens an item list when tapped
    Cell, ///< a picture in a cell of a table view (an item list)
    MenuToggle, ///< the menu's toggle, open or closed
    MenuItem, ///< sound or photo
    NextRoom, ///< the arrow to the next room
    Leave, ///< the previous room's arrow, home or refresh
    Start, ///< the start screen's start button
    Picture, ///< any other picture
};

/// A visible picture of the running scene, with its on-screen box clipped to the window.
struct MonkeyTarget {
    TargetKind kind = TargetKind::Picture;
    engine::Rect box;
    std::string texture;
};

/// Every visible sprite below `scene` showing a picture whose box meets the window and covers less than half of it
/// (backdrops are left out), in draw order of the walk (parents before children).
std::vector<MonkeyTarget> findMonkeyTargets(engine::Node* scene, engine::Size window);
