#pragma once

#include "engine/base/Vec2.h"
#include "game/rooms/makeup/MakeUpTools.h"

namespace engine {
class Sprite;
}

/// Where a makeup tool works, in world points, from the finger's location and the drag icon's content size, anchor,
/// accumulated scale and own scale, with the icon turned 30 degrees to the left. The tool pictures are drawn so that
/// these points land on their tips. A null icon gives the finger itself.
class MakeUpTips {
public:
    static engine::Vec2 tip(MakeUpTip kind, const engine::Vec2& finger, engine::Sprite* icon);
};
