/*
 * Builds the list of actions that SerialAction runs turn by turn, with their summed duration. An
 * empty list is allowed and gives duration 0 and no turns.
 */
#include "engine/actions/Sequence.h"

namespace engine {
namespace {

float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    double total = 0;
    for (const auto& action : actions) {
        total += action->getDuration();
    }
    return static_cast<float>(total);
}

} // namespace

// The base is initialised before actions_, so the duration and count are read before the vector is
// moved from.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : SerialAction(totalDuration(actions), actions.size())
    , actions_(std::move(actions))
{
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            kept.emplace_back(action);
        }
    }
    return autoreleased(new Sequence(std::move(kept)));
}

// Clones each action too, so the copy can run without sharing progress with this one. No null
// check is needed, as create dropped nulls.
Sequence* Sequence::clone() const
{
    std::vector<RefPtr<FiniteTimeAction>> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_) {
        copies.emplace_back(action->clone());
    }
    return autoreleased(new Sequence(std::move(copies)));
}

} // namespace engine
