#include "engine/actions/ChildClock.h"

#include "engine/base/FrameTime.h"

#include <algorithm>

namespace engine {

bool ChildClock::advanceTo(FiniteTimeAction& child, Node* target, double localTime)
{
    if (!running_) {
        child.startWithTarget(target);
        running_ = true;
        time_ = 0;
    }
    const double duration = child.getDuration();
    const bool reachesEnd = localTime + kTimeEpsilon >= duration;
    const double to = reachesEnd ? duration : std::max(localTime, time_);
    // time_ sums the very floats the child is given, so the child's own elapsed time ends on its duration.
    const float dt = static_cast<float>(to - time_);
    time_ += dt;
    child.step(dt);
    if (!running_ || !reachesEnd) {
        return false;
    }
    running_ = false;
    child.stop();
    return true;
}

void ChildClock::stop(FiniteTimeAction& child)
{
    if (running_) {
        running_ = false;
        child.stop();
    }
}

} // namespace engine
