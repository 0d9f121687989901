/*
 * Blends a node's colour channel by channel from the colour read at the start to the end colour,
 * with mix doing the arithmetic.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The difference is taken as int, so it may be negative. Overshoot is clamped before the cast: 200
// to 255 at progress 1.2 gives 266, stored as 255.
uint8_t mix(uint8_t from, uint8_t to, float progress)
{
    return static_cast<uint8_t>(std::clamp(std::round(from + (to - from) * progress), 0.0f, 255.0f));
}

} // namespace

TintTo::TintTo(float duration, const Color3B& color)
    : ActionInterval(duration)
    , end_(color)
{
}

TintTo* TintTo::create(float duration, const Color3B& color) { return autoreleased(new TintTo(duration, color)); }

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B { red, green, blue });
}

TintTo* TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float progress)
{
    if (target_) {
        target_->setColor(
            { mix(start_.r, end_.r, progress), mix(start_.g, end_.g, progress), mix(start_.b, end_.b, progress) });
    }
}

} // namespace engine
