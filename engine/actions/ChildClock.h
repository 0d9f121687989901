#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Drives one child of a composite action (sequence, repeat) on the child's own clock, so that a frame's
/// dt splits exactly: the end of one child and the start of the next can fall within the same step.
class ChildClock {
public:
    /// Starts the child on the target if it is not running, then steps it to localTime seconds (capped at
    /// its duration, never backwards). True when the child reached its end (within kTimeEpsilon); the child
    /// is then stopped. False while it runs on, and when the step stopped the composite (see stop).
    bool advanceTo(FiniteTimeAction& child, Node* target, double localTime);
    /// Stops the child if it is running.
    void stop(FiniteTimeAction& child);

private:
    double time_ = 0;
    bool running_ = false;
};

} // namespace engine
