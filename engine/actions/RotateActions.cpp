#include "engine/actions/RotateActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateTo::RotateTo(float duration, float degrees)
    : ActionInterval(duration)
    , end_(degrees)
{
}

RotateTo* RotateTo::create(float duration, float degrees) { return autoreleased(new RotateTo(duration, degrees)); }

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    turn_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float progress)
{
    if (target_) {
        // The shorter way may pass through a value 360 degrees off the target; the last step lands on the
        // angle as given, which looks the same.
        target_->setRotation(progress == 1.0f ? end_ : start_ + turn_ * progress);
    }
}

RotateBy::RotateBy(float duration, float degrees)
    : ActionInterval(duration)
    , turn_(degrees)
{
}

RotateBy* RotateBy::create(float duration, float degrees) { return autoreleased(new RotateBy(duration, degrees)); }

RotateBy* RotateBy::clone() const { return create(duration_, turn_); }

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float progress)
{
    if (target_) {
        target_->setRotation(start_ + turn_ * progress);
    }
}

} // namespace engine
