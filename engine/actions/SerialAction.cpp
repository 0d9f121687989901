/*
 * Runs turns in order on one clock, driven by step with a time or by update with a progress; both
 * end in advance.
 */
#include "engine/actions/SerialAction.h"

namespace engine {

SerialAction::SerialAction(float duration, size_t turns)
    : ActionInterval(duration)
    , turns_(turns)
{
}

void SerialAction::startWithTarget(Node* target)
{
    // Once turn_ reaches turns_ no turn is left to stop, and asking for its action would be out of
    // range.
    if (turn_ < turns_) {
        clock_.stop(actionOfTurn(turn_));
    }
    ActionInterval::startWithTarget(target);
    turn_ = 0;
}

void SerialAction::stop()
{
    if (turn_ < turns_) {
        clock_.stop(actionOfTurn(turn_));
    }
    ActionInterval::stop();
}

void SerialAction::step(float dt)
{
    elapsed_ += dt;
    advance(dt);
}

void SerialAction::update(float progress)
{
    const double time = static_cast<double>(progress) * duration_;
    // Only time beyond elapsed_ is run, so an eased progress falling from 1.1 to 0.95 does
    // nothing.
    if (time > elapsed_) {
        const float dt = static_cast<float>(time - elapsed_);
        elapsed_ = time;
        advance(dt);
    }
}

void SerialAction::advance(float dt)
{
    while (turn_ < turns_) {
        if (!clock_.advance(actionOfTurn(turn_), target_, dt, dt)) {
            return;
        }
        ++turn_;
    }
    done_ = true;
}

} // namespace engine
