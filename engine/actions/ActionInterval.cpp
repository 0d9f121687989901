#include "engine/actions/ActionInterval.h"

#include "engine/base/FrameTime.h"

#include <algorithm>

namespace engine {

ActionInterval::ActionInterval(float duration) { duration_ = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

bool ActionInterval::reachesEnd(double elapsed) const { return elapsed + kTimeEpsilon >= duration_; }

float ActionInterval::progressAt(double elapsed) const
{
    if (reachesEnd(elapsed)) {
        return 1.0f;
    }
    return static_cast<float>(std::clamp(elapsed / duration_, 0.0, 1.0));
}

void ActionInterval::step(float dt)
{
    elapsed_ += dt;
    done_ = reachesEnd(elapsed_);
    update(progressAt(elapsed_));
}

} // namespace engine
