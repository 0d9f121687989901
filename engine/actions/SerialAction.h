#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ChildClock.h"

#include <cstddef>

namespace engine {

/// What Sequence and Repeat share: a number of turns run one after another on one ChildClock, each to its end,
/// so time splits exactly between them. The subclass says which action runs in each turn.
class SerialAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    /// Under an easing: runs the turns up to progress x duration, forwards only.
    void update(float progress) override;

protected:
    SerialAction(float duration, size_t turns);
    /// The action of a turn (turn < the number of turns); the same one may run in several turns.
    virtual FiniteTimeAction& actionOfTurn(size_t turn) const = 0;

private:
    void advance(float dt);

    size_t turns_;
    size_t turn_ = 0;
    ChildClock clock_;
};

} // namespace engine
