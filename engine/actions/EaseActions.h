#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs an interval action with its progress passed through an easing curve; same duration.
/// Retains the inner action and drives it by its progress only.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionInterval* inner);
    virtual float ease(float progress) const = 0;

    RefPtr<ActionInterval> inner_;
};

/// Back-out easing (overshoot 1.70158): passes the end a little and settles on it.
class EaseBackOut : public ActionEase {
public:
    /// Null when the action is null.
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

protected:
    float ease(float progress) const override;

private:
    using ActionEase::ActionEase;
};

/// The standard bounce-out easing.
class EaseBounceOut : public ActionEase {
public:
    /// Null when the action is null.
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;

protected:
    float ease(float progress) const override;

private:
    using ActionEase::ActionEase;
};

/// Elastic-out easing: springs past the end and back, swinging with the given period (in units of progress).
class EaseElasticOut : public ActionEase {
public:
    /// Null when the action is null.
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float getPeriod() const { return period_; }
    EaseElasticOut* clone() const override;

protected:
    float ease(float progress) const override;

private:
    EaseElasticOut(ActionInterval* inner, float period)
        : ActionEase(inner)
        , period_(period)
    {
    }

    float period_;
};

} // namespace engine
