#pragma once

#include "engine/actions/Action.h"
#include "engine/base/FrameTime.h"

#include <algorithm>

namespace engine {

/// An action spread over its duration. Elapsed time is kept in double and every step adds the frame's
/// dt, the first one included, so an action started before a frame's update has moved by its end.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    /// Adds dt seconds and shows the progress reached; a duration of 0 completes on the first step.
    void step(float dt) override;
    ActionInterval* clone() const override = 0;

    /// Seconds since the action started.
    double getElapsed() const { return elapsed_; }

protected:
    /// Negative durations count as 0.
    explicit ActionInterval(float duration);

    bool reachesEnd(double elapsed) const { return elapsed + kTimeEpsilon >= duration_; }
    /// elapsed / duration capped at 1, and exactly 1 within kTimeEpsilon of the duration.
    float progressAt(double elapsed) const
    {
        return reachesEnd(elapsed) ? 1.0f : static_cast<float>(std::max(0.0, elapsed / duration_));
    }

    double elapsed_ = 0;
    bool done_ = false;
};

} // namespace engine
