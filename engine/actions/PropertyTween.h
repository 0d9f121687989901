#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Changes one property of the target over the duration, from its value at the start towards a goal. `Property`
/// reads it (`get`), writes it (`set`) and says what a progress shows (`interpolate(start, goal, progress)`);
/// it may make the goal from other arguments (`goal`). A property with `kAddsToOtherChanges` adds its change on
/// top of the changes others make meanwhile.
template <typename Property> class PropertyTween : public ActionInterval {
public:
    using Value = typename Property::Value;

    /// Autoreleased, as every action factory's result.
    static PropertyTween* create(float duration, const Value& goal)
    {
        return autoreleased(new PropertyTween(duration, goal));
    }
    /// The goal made by Property::goal from the arguments.
    template <typename... GoalArguments>
    requires requires(const GoalArguments&... arguments) { Property::goal(arguments...); }
    static PropertyTween* create(float duration, const GoalArguments&... arguments)
    {
        return create(duration, Value(Property::goal(arguments...)));
    }

    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        start_ = shown_ = Property::get(*target);
    }
    void update(float progress) override
    {
        if (!target_) {
            return;
        }
        if constexpr (addsToOtherChanges()) {
            start_ += Property::get(*target_) - shown_;
        }
        shown_ = Property::interpolate(start_, goal_, progress);
        Property::set(*target_, shown_);
    }
    PropertyTween* clone() const override { return create(duration_, goal_); }

private:
    PropertyTween(float duration, const Value& goal)
        : ActionInterval(duration)
        , goal_(goal)
    {
    }

    static constexpr bool addsToOtherChanges()
    {
        if constexpr (requires { Property::kAddsToOtherChanges; }) {
            return Property::kAddsToOtherChanges;
        }
        return false;
    }

    Value goal_;
    Value start_ {};
    /// What the last step showed.
    Value shown_ {};
};

} // namespace engine
