/*
 * Runs one action repeatedly. Repeat leaves the work to SerialAction with the same action in every
 * turn; RepeatForever drives its own clock from step.
 */
#include "engine/actions/RepeatActions.h"

#include "engine/base/FrameTime.h"

namespace engine {

// Multiplied in double and narrowed once; the action must not be null here, which create ensures.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : SerialAction(static_cast<float>(static_cast<double>(action->getDuration()) * times), times)
    , action_(action)
    , times_(times)
{
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return action ? autoreleased(new Repeat(action, times)) : nullptr;
}

Repeat* Repeat::clone() const { return create(action_->clone(), times_); }

RepeatForever::RepeatForever(FiniteTimeAction* action)
    : ActionInterval(action->getDuration())
    , action_(action)
{
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action)
{
    return action ? autoreleased(new RepeatForever(action)) : nullptr;
}

RepeatForever* RepeatForever::clone() const { return create(action_->clone()); }

void RepeatForever::startWithTarget(Node* target)
{
    // A restart ends the round still in progress before the new target is set.
    clock_.stop(*action_);
    ActionInterval::startWithTarget(target);
}

void RepeatForever::stop()
{
    clock_.stop(*action_);
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    elapsed_ += dt;
    while (clock_.advance(*action_, target_, dt, dt)) {
        // A round of no duration uses up no time, so without this return the loop would not end.
        if (action_->getDuration() <= kTimeEpsilon) {
            return;
        }
    }
}

} // namespace engine
