/*
 * Keeps the clock of timed actions: starting rewinds it, and each step turns elapsed time into
 * progress for update().
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

ActionInterval::ActionInterval(float duration) { duration_ = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt)
{
    elapsed_ += dt;
    // Set before update(), which therefore already sees isDone() true on the last step.
    done_ = reachesEnd(elapsed_);
    update(progressAt(elapsed_));
}

} // namespace engine
