#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine

/// Loads scene files laid out on the 768 x 1024 design frame, scaled and pinned to the real window.
class GameReaderManager {
public:
    /// Scale modes: 0 the small window scale, 1 the big one, 2 width / 768, 3 height / 1024,
    /// 4 stretched (x and y apart); any other leaves the scale alone. Placements: "center", "bottom",
    /// "bottom_left", "bottom_right", "right_center", "left_center"; any other leaves anchor and position.
    /// Null (nothing scaled or placed) when the file yields no tree. The tree is not added to any parent.
    static engine::Node* getNodeReaderFile(const char* fileName, const char* placement, int scaleMode);
    /// The direct child of that name, or null.
    static engine::Node* getNodeFromParent(engine::Node* parent, const std::string& name);
    /// The direct child of that name if it is a sprite, else null.
    static engine::Sprite* getSpriteFromParent(engine::Node* parent, const std::string& name);
};
