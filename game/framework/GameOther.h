#pragma once

#include "engine/base/Vec2.h"

#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine

/// Static helpers shared by the whole game: screen scales against the 768 x 1024 design frame, hit tests,
/// node queries, sprite clones and small text and number utilities.
class GameOther {
public:
    /// True while the menu may take touches; rooms set it on entering, the room host clears it during a switch.
    static bool isMenuTouch;

    /// The larger of window width / 768 and window height / 1024.
    static float getWindowBigScale();
    /// The smaller of the two.
    static float getWindowSmallScale();
    static float getWindwoWidthScale();
    static float getWindwoHeightScale();

    /// True when a world point falls on the node's content rectangle (edges included) and the node is seen:
    /// visible, with a visible parent, and not fully transparent.
    static bool getIsClickNode(engine::Node* node, const engine::Vec2& point);
    /// True when a square of side `size` around the point overlaps the content rectangle (touching counts);
    /// unless `anyState`, the node must be visible and not fully transparent.
    static bool getIsClickRectNode(engine::Node* node, const engine::Vec2& point, int size, bool anyState);

    /// The products of the x and of the y scales of the node and all its ancestors.
    static engine::Vec2 getNodeToParentScale(engine::Node* node);
    /// Flashes the node and its direct children: grey, then back to white over 1 s.
    static void changeGRAYNodeToWhite(engine::Node* node);
    /// A new sprite of the same whole texture with its visible children (see the .cpp for what is copied).
    static engine::Sprite* cloneSprite(engine::Sprite* sprite);
    /// The same for sprites cut from a sprite sheet (user value "frame").
    static engine::Sprite* cloneSpriteFrame(engine::Sprite* sprite);

    /// The particle file of this platform: "penshui" gives "penshui_android.plist".
    static std::string getPlatformPlist(const std::string& name);
    /// The integer written after the prefix's length of characters, read as strtol reads a decimal
    /// (no digits gives 0; a text shorter than the prefix gives 0).
    static int getStrNumber(const std::string& text, const std::string& prefix);
    /// Uniform in [min, max).
    static float getRandom(int min, int max);
};
