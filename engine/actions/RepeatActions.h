#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ChildClock.h"
#include "engine/actions/SerialAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs an action a number of times in a row, each round starting from where the last one left the target.
/// Time splits exactly between rounds. Retains the action.
class Repeat : public SerialAction {
public:
    /// Null when the action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction& actionOfTurn(size_t /*turn*/) const override { return *action_; }

    RefPtr<FiniteTimeAction> action_;
    unsigned times_;
};

/// Runs an action over and over until stopped; never done. An action of no duration runs once per frame.
class RepeatForever : public ActionInterval {
public:
    /// Null when the action is null.
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float /*progress*/) override { }
    RepeatForever* clone() const override;

private:
    explicit RepeatForever(FiniteTimeAction* action);

    RefPtr<FiniteTimeAction> action_;
    ChildClock clock_;
};

} // namespace engine
