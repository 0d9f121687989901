/*
 * Moves a node along a straight line and lifts y by a parabola for each hop. Every update works
 * from the position read at the start, so moves made by others meanwhile are overwritten.
 */
#include "engine/actions/JumpTo.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

JumpTo::JumpTo(float duration, const Vec2& position, float height, int jumps)
    : ActionInterval(duration)
    , end_(position)
    , height_(height)
    , jumps_(std::max(0, jumps))
{
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float progress)
{
    if (!target_) {
        return;
    }
    // Sets the stored point itself, which start plus difference could miss by rounding.
    if (progress == 1.0f) {
        target_->setPosition(end_);
        return;
    }
    const float jumpsDone = progress * static_cast<float>(jumps_);
    const float fraction = jumpsDone - std::floor(jumpsDone);
    Vec2 position = start_ + (end_ - start_) * progress;
    // With 2 jumps at progress 0.25 the fraction is 0.5 and the lift is the full height; with 0
    // jumps it stays 0.
    position.y += height_ * 4.0f * fraction * (1.0f - fraction);
    target_->setPosition(position);
}

} // namespace engine
