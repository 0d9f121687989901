/*
 * Bends the progress of a wrapped action: each update passes through the subclass's curve and on
 * to the inner action's update. Start and stop are forwarded too, so the inner action takes its
 * own start values, but its step is not called from here.
 */
#include "engine/actions/EaseActions.h"

#include "engine/actions/Easing.h"

namespace engine {

// Reads the inner action's duration at once, so it must not be null; the create functions check
// that first.
ActionEase::ActionEase(ActionInterval* inner)
    : ActionInterval(inner->getDuration())
    , inner_(inner)
{
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop()
{
    inner_->stop();
    ActionInterval::stop();
}

// The eased value may leave 0..1: back-out turns 0.5 into about 1.088, and the inner action must
// cope with that.
void ActionEase::update(float progress) { inner_->update(ease(progress)); }

EaseBackOut* EaseBackOut::create(ActionInterval* action)
{
    return action ? autoreleased(new EaseBackOut(action)) : nullptr;
}

EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }

float EaseBackOut::ease(float progress) const { return easeBackOut(progress); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action)
{
    return action ? autoreleased(new EaseBounceOut(action)) : nullptr;
}

EaseBounceOut* EaseBounceOut::clone() const { return create(inner_->clone()); }

float EaseBounceOut::ease(float progress) const { return easeBounceOut(progress); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    return action ? autoreleased(new EaseElasticOut(action, period)) : nullptr;
}

EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }

float EaseElasticOut::ease(float progress) const { return easeElasticOut(progress, period_); }

} // namespace engine
