#pragma once

#include "engine/actions/Action.h"
#include "engine/base/FrameTime.h"

#include <algorithm>

namespace engine {

/// Drives one child of a composite action (sequence, repeat) so that a frame's dt splits exactly: when a
/// child reaches its end, it gets only the time it had left and the rest of the step goes to what follows,
/// within the same frame. Between ends the child gets the frame's dt as it is.
class ChildClock {
public:
    /// Starts the child on the target if it is not running and gives it dt seconds. True when that reaches
    /// the child's end (within kTimeEpsilon): the child has then been stopped and leftover holds the rest of
    /// dt (0 or more). False while the child runs on, and when its step stopped the composite (see stop).
    bool advance(FiniteTimeAction& child, Node* target, float dt, float& leftover)
    {
        if (!running_) {
            child.startWithTarget(target);
            running_ = true;
            time_ = 0;
        }
        const double duration = child.getDuration();
        const double reached = time_ + dt;
        if (reached + kTimeEpsilon < duration) {
            time_ = reached;
            child.step(dt);
            return false;
        }
        // Time just short of the end (float frame times) counts as the end, and its shortfall is not carried:
        // each end lands on the frame it is due on.
        const float rest = static_cast<float>(duration - time_);
        time_ += rest;
        child.step(rest);
        if (!running_) {
            return false;
        }
        running_ = false;
        child.stop();
        leftover = static_cast<float>(std::max(0.0, reached - duration));
        return true;
    }
    /// Stops the child if it is running.
    void stop(FiniteTimeAction& child)
    {
        if (running_) {
            running_ = false;
            child.stop();
        }
    }

private:
    // The sum of the floats given to the child, so it equals the child's own elapsed time.
    double time_ = 0;
    bool running_ = false;
};

} // namespace engine
