/*
 * Works out where a tool touches the face by going from the finger up and to the left along the
 * leaning icon. Most kinds use the icon's length above its anchor, scaled per axis, and the two
 * brush kinds add small fixed corrections.
 */
#include "game/rooms/makeup/MakeUpTips.h"

#include "engine/scene/Sprite.h"
#include "game/framework/GameOther.h"

#include <cmath>
#include <numbers>

using engine::Vec2;

namespace {

constexpr float kSin30 = 0.5f;
constexpr float kCos30 = 0.8660254f;
constexpr float kSin45 = 0.70710677f;

} // namespace

Vec2 MakeUpTips::tip(MakeUpTip kind, const Vec2& finger, engine::Sprite* icon)
{
    if (!icon) {
        return finger;
    }
    const float h = icon->getContentSize().height;
    const float ax = icon->getAnchorPoint().x;
    const float ay = icon->getAnchorPoint().y;
    const Vec2 scale = GameOther::getNodeToParentScale(icon);
    const float sx = scale.x;
    const float sy = scale.y;
    // The part of the icon above its anchor. A lipstick icon 100 high with anchor y 0.2 reaches
    // 80, so at scale 1 its tip lies 40 left of the finger and about 69.3 above it.
    const float reach = h * (1 - ay);
    switch (kind) {
    case MakeUpTip::Brush: {
        const float s = GameOther::getWindowSmallScale();
        return { finger.x - (kSin30 * reach * sx - 10 * s), finger.y + (kCos30 * reach * sy - 5 * s) };
    }
    case MakeUpTip::Blush: {
        // The angle goes through double precision once, then its sine and cosine are taken in single precision.
        const auto angle = float(30.0 / 180.0 * std::numbers::pi);
        const float k = icon->getScale();
        return { finger.x - (std::sin(angle) * reach * sx - 5 * k),
            finger.y + (std::cos(angle) * reach * sy - 20 * k) };
    }
    case MakeUpTip::Lips:
        return { finger.x - kSin30 * reach * sx, finger.y + kCos30 * reach * sy };
    case MakeUpTip::Liner:
        return { finger.x - kSin45 * reach * sx, finger.y + kSin45 * reach * sy };
    // Measured from the anchor's own fractions of the height instead of reach: height 100 and
    // anchor (0.5, 0.5) give about 35.4 each way.
    case MakeUpTip::BrowPencil:
        return { finger.x - kSin45 * h * ax * sx, finger.y + kSin45 * h * ay * sy };
    }
    return finger;
}
