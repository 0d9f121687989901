/*
 * Blends a node's opacity linearly from the value read at the start to a fixed end. FadeIn and
 * FadeOut only set that end to 255 or 0 and inherit the rest, overriding clone so that a copy
 * keeps its type.
 */
#include "engine/actions/FadeActions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo::FadeTo(float duration, uint8_t opacity)
    : ActionInterval(duration)
    , end_(opacity)
{
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read here and not at creation, so a fade later in a sequence begins from what the earlier
    // steps left.
    start_ = target->getOpacity();
}

void FadeTo::update(float progress)
{
    if (target_) {
        // Eased progress may overshoot; opacity stays within its range.
        const float opacity = std::clamp(std::round(start_ + (end_ - start_) * progress), 0.0f, 255.0f);
        // Already rounded and clamped, so the cast is well defined: 255 to 0 at progress 0.25
        // gives 191.25, stored as 191.
        target_->setOpacity(static_cast<uint8_t>(opacity));
    }
}

FadeIn::FadeIn(float duration)
    : FadeTo(duration, 255)
{
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut::FadeOut(float duration)
    : FadeTo(duration, 0)
{
}

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

FadeOut* FadeOut::clone() const { return create(duration_); }

} // namespace engine
