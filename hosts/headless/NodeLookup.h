#pragma once

#include "engine/base/Rect.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace host {

/// The node a script names by a path: each name is the first node of that name found depth-first
/// (in child order) below the previous one, starting below `root`. Null when any name is not found.
engine::Node* findNodeByPath(engine::Node* root, const std::vector<std::string>& path);

/// The first node depth-first below `root`, in child order, that is visible together with every parent up
/// to `root` and is a sprite showing a texture made from `file`. Null when there is none.
engine::Node* findNodeShowingTexture(engine::Node* root, const std::string& file);

/// The node's content rectangle in world space, as an axis-aligned box.
engine::Rect worldBox(const engine::Node& node);

/// The centre of worldBox: where a script's touch at a node lands.
engine::Vec2 worldCentre(const engine::Node& node);

} // namespace host
