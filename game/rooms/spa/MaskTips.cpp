#include "game/rooms/spa/MaskTips.h"

#include "engine/scene/Sprite.h"
#include "game/framework/GameOther.h"

using engine::Vec2;

namespace {

constexpr float kSin120 = 0.8660254f;
constexpr float kSin45 = 0.70710677f;
constexpr float kPuffStartX = 1000;
// Where the puff's velvet face is drawn, as fractions of its picture from the bottom-left corner: the middle of the
// dome, just under its top.
constexpr Vec2 kPuffFace { 0.43f, 0.8f };

// The icon's measures as the tips use them: content size, anchor, the scale accumulated up to the root and its own.
struct Icon {
    float w;
    float h;
    float ax;
    float ay;
    float sx;
    float sy;
    float k;
};

Icon measure(engine::Sprite* icon)
{
    const Vec2 scale = GameOther::getNodeToParentScale(icon);
    return { icon->getContentSize().width, icon->getContentSize().height, icon->getAnchorPoint().x,
        icon->getAnchorPoint().y, scale.x, scale.y, icon->getScale() };
}

} // namespace

Vec2 MaskTips::tipA(const Vec2& finger, engine::Sprite* icon)
{
    if (!icon) {
        return finger;
    }
    const Icon i = measure(icon);
    return { finger.x - 0.5f * i.h * (1 - i.ay) * i.sx, finger.y + kSin120 * i.h * (1 - i.ay) * i.sy };
}

Vec2 MaskTips::tipB(const Vec2& finger, engine::Sprite* icon)
{
    if (!icon) {
        return finger;
    }
    const Icon i = measure(icon);
    return { finger.x - 0.3f * i.w * i.sx, finger.y + 0.5f * i.h * i.sy };
}

Vec2 MaskTips::tipC(const Vec2& finger, engine::Sprite* icon)
{
    if (!icon) {
        return finger;
    }
    const Icon i = measure(icon);
    return { finger.x - kSin45 * i.w * i.ax * i.sx, finger.y + kSin45 * i.w * i.ax * i.sy };
}

Vec2 MaskTips::gemStart(const Vec2& finger, engine::Sprite* icon)
{
    if (!icon) {
        return finger;
    }
    const Icon i = measure(icon);
    return { finger.x - (0.5f * i.w * i.sx - 5 * i.k), finger.y + (i.h * (1 - i.ay) * i.sy - 17 * i.k) };
}

Vec2 MaskTips::puffStart(const Vec2& finger, engine::Sprite* icon)
{
    if (!icon) {
        return finger;
    }
    const Icon i = measure(icon);
    return { kPuffStartX, finger.y + kSin45 * i.w * i.ax * i.sy };
}

Vec2 MaskTips::puff(const Vec2& finger, engine::Sprite* icon)
{
    if (!icon) {
        return finger;
    }
    const Icon i = measure(icon);
    // The face's point seen from the anchor, in the picture, then turned 45 degrees to the left with the icon.
    const float right = (kPuffFace.x - i.ax) * i.w;
    const float up = (kPuffFace.y - i.ay) * i.h;
    return { finger.x + kSin45 * (right - up) * i.sx, finger.y + kSin45 * (right + up) * i.sy };
}
