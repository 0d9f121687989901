#pragma once

#include "engine/base/Vec2.h"

namespace engine {
class Sprite;
}

/// Where a spa tool works, in world points, from the finger's location and the drag icon's content size, anchor,
/// accumulated scale and own scale. The pictures are drawn so that these points land on their tips; an icon that
/// is null gives the finger itself.
class MaskTips {
public:
    /// Sponge, mask brush and jewel mask: up and to the left of the finger, at 120 degrees, H x (1 - anchor y) away.
    static engine::Vec2 tipA(const engine::Vec2& finger, engine::Sprite* icon);
    /// The shower's nozzle: 30 % of the width from the left and 74 % of the height from the bottom of its icon.
    static engine::Vec2 tipB(const engine::Vec2& finger, engine::Sprite* icon);
    /// Tweezers, spot popper and swab: at 135 degrees, W x anchor x away (the left end of the turned icon).
    static engine::Vec2 tipC(const engine::Vec2& finger, engine::Sprite* icon);
    /// Where the jewel mask's glitter starts when it is picked up: near the icon's upper-left corner.
    static engine::Vec2 gemStart(const engine::Vec2& finger, engine::Sprite* icon);
    /// Where the puff's dust starts when it is picked up: off screen at world x 1000; the first move brings it in.
    static engine::Vec2 puffStart(const engine::Vec2& finger, engine::Sprite* icon);
    /// Where the puff's dust follows it while it is dragged: its face, with the icon turned 45 degrees to the left.
    static engine::Vec2 puff(const engine::Vec2& finger, engine::Sprite* icon);
};
