#include "engine/actions/RepeatActions.h"

#include "engine/base/FrameTime.h"

namespace engine {

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times))
    , action_(action)
    , times_(times)
{
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return action ? autoreleased(new Repeat(action, times)) : nullptr;
}

Repeat* Repeat::clone() const { return create(action_->clone(), times_); }

void Repeat::startWithTarget(Node* target)
{
    clock_.stop(*action_);
    ActionInterval::startWithTarget(target);
    roundsDone_ = 0;
    roundStart_ = 0;
}

void Repeat::stop()
{
    clock_.stop(*action_);
    ActionInterval::stop();
}

void Repeat::step(float dt)
{
    elapsed_ += dt;
    advanceTo(elapsed_);
}

void Repeat::update(float progress) { advanceTo(static_cast<double>(progress) * duration_); }

void Repeat::advanceTo(double time)
{
    while (roundsDone_ < times_) {
        if (!clock_.advanceTo(*action_, target_, time - roundStart_)) {
            return;
        }
        roundStart_ += action_->getDuration();
        ++roundsDone_;
    }
    done_ = true;
}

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
    clock_.stop(*action_);
    ActionInterval::startWithTarget(target);
    roundTime_ = 0;
}

void RepeatForever::stop()
{
    clock_.stop(*action_);
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    // Rounds are timed from their own start, so precision does not wear off over a long run.
    elapsed_ += dt;
    roundTime_ += dt;
    const double roundLength = action_->getDuration();
    while (clock_.advanceTo(*action_, target_, roundTime_)) {
        if (roundLength <= kTimeEpsilon) {
            roundTime_ = 0;
            return;
        }
        roundTime_ -= roundLength;
    }
}

} // namespace engine
