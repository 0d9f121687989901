#pragma once

#include "engine/actions/SerialAction.h"
#include "engine/base/RefPtr.h"

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

/// Runs actions one after another; its duration is the sum of theirs. Time splits exactly: what is left of
/// a step when one action ends goes to the next, and instant actions run on the frame their time falls on.
/// Each action starts (takes its start values) when its turn comes. Retains its actions.
class Sequence : public SerialAction {
public:
    /// Null entries are skipped, so the variadic form may end with nullptr.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    requires(sizeof...(Actions) > 0
        && (std::convertible_to<Actions, FiniteTimeAction*> && ...)) static Sequence* create(Actions... actions)
    {
        return create({ static_cast<FiniteTimeAction*>(actions)... });
    }

    Sequence* clone() const override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    FiniteTimeAction& actionOfTurn(size_t turn) const override { return *actions_[turn]; }

    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

} // namespace engine
