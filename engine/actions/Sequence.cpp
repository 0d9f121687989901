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

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions))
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

Sequence* Sequence::clone() const
{
    std::vector<RefPtr<FiniteTimeAction>> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_) {
        copies.emplace_back(action->clone());
    }
    return autoreleased(new Sequence(std::move(copies)));
}

void Sequence::startWithTarget(Node* target)
{
    if (current_ < actions_.size()) {
        clock_.stop(*actions_[current_]);
    }
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStart_ = 0;
}

void Sequence::stop()
{
    if (current_ < actions_.size()) {
        clock_.stop(*actions_[current_]);
    }
    ActionInterval::stop();
}

void Sequence::step(float dt)
{
    elapsed_ += dt;
    advanceTo(elapsed_);
}

void Sequence::update(float progress) { advanceTo(static_cast<double>(progress) * duration_); }

void Sequence::advanceTo(double time)
{
    while (current_ < actions_.size()) {
        FiniteTimeAction& action = *actions_[current_];
        if (!clock_.advanceTo(action, target_, time - currentStart_)) {
            return;
        }
        currentStart_ += action.getDuration();
        ++current_;
    }
    done_ = true;
}

} // namespace engine
