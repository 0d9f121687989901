/*
 * Two ways to move a node by progress: MoveTo computes each position from a fixed start and end,
 * while MoveBy compares the node with its own last write and shifts its start by the difference.
 */
#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo::MoveTo(float duration, const Vec2& position)
    : ActionInterval(duration)
    , end_(position)
{
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return autoreleased(new MoveTo(duration, position)); }

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float progress)
{
    if (target_) {
        target_->setPosition(progress == 1.0f ? end_ : start_ + (end_ - start_) * progress);
    }
}

MoveBy::MoveBy(float duration, const Vec2& offset)
    : ActionInterval(duration)
    , offset_(offset)
{
}

MoveBy* MoveBy::create(float duration, const Vec2& offset) { return autoreleased(new MoveBy(duration, offset)); }

MoveBy* MoveBy::clone() const { return create(duration_, offset_); }

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float progress)
{
    if (!target_) {
        return;
    }
    // A change since the last write came from elsewhere, so the start moves with it. From 0 with
    // offset 100, a drag from 50 to 60 makes the start 10, and the move ends at 110.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + offset_ * progress;
    target_->setPosition(previous_);
}

} // namespace engine
