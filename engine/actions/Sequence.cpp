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
    advance(dt);
}

void Sequence::update(float progress)
{
    const double time = static_cast<double>(progress) * duration_;
    if (time > elapsed_) {
        const float dt = static_cast<float>(time - elapsed_);
        elapsed_ = time;
        advance(dt);
    }
}

void Sequence::advance(float dt)
{
    while (current_ < actions_.size()) {
        if (!clock_.advance(*actions_[current_], target_, dt, dt)) {
            return;
        }
        ++current_;
    }
    done_ = true;
}

} // namespace engine
