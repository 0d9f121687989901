#include "engine/scene/Scheduler.h"

#include "engine/base/FrameTime.h"
#include "engine/base/RefPtr.h"

#include <algorithm>

namespace engine {
namespace {

// A host hiccup can deliver a long frame; a short interval then fires a few times, never without bound.
constexpr int kMaxFiresPerUpdate = 100;

} // namespace

Scheduler::Timer* Scheduler::find(const std::string& key, const Node* target)
{
    for (Timer& timer : timers_) {
        if (!timer.removed && timer.target == target && timer.key == key) {
            return &timer;
        }
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const std::string& key, const Node* target) const
{
    return const_cast<Scheduler*>(this)->find(key, target);
}

void Scheduler::schedule(SchedulerCallback callback, Node* target, float interval, unsigned repeat, float delay,
    bool paused, const std::string& key)
{
    unschedule(key, target);
    Timer timer;
    timer.callback = std::move(callback);
    timer.target = target;
    timer.key = key;
    timer.interval = std::max(0.0f, interval);
    timer.delay = std::max(0.0f, delay);
    timer.repeat = repeat;
    timer.paused = paused;
    timer.waitingForNextUpdate = updating_;
    timers_.add(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const Node* target)
{
    if (Timer* timer = find(key, target)) {
        timers_.remove(*timer);
    }
}

void Scheduler::unscheduleAllForTarget(const Node* target)
{
    for (Timer& timer : timers_) {
        if (timer.target == target) {
            timer.removed = true;
        }
    }
    timers_.purge();
}

void Scheduler::unscheduleAll()
{
    for (Timer& timer : timers_) {
        timer.removed = true;
    }
    timers_.purge();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const { return find(key, target) != nullptr; }

void Scheduler::pauseTarget(const Node* target)
{
    for (Timer& timer : timers_) {
        if (timer.target == target) {
            timer.paused = true;
        }
    }
}

void Scheduler::resumeTarget(const Node* target)
{
    for (Timer& timer : timers_) {
        if (timer.target == target) {
            timer.paused = false;
        }
    }
}

void Scheduler::update(float dt)
{
    updating_ = true;
    {
        const Timers::Walk walk(timers_);
        // Index loop: callbacks may schedule new timers, which grows the list.
        for (size_t index = 0; index < timers_.size(); ++index) {
            if (timers_[index].removed || timers_[index].paused || timers_[index].waitingForNextUpdate) {
                continue;
            }
            advance(index, dt);
        }
    }
    updating_ = false;
    for (Timer& timer : timers_) {
        timer.waitingForNextUpdate = false;
    }
}

void Scheduler::advance(size_t index, double dt)
{
    timers_[index].elapsed += dt;
    for (int fires = 0; fires < kMaxFiresPerUpdate; ++fires) {
        // Re-fetched every time: a callback may schedule timers and so move this one in memory.
        Timer& timer = timers_[index];
        if (timer.removed || timer.paused) {
            return;
        }
        const double due = timer.timesFired == 0 && timer.delay > 0 ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeEpsilon < due) {
            return;
        }
        const bool lastFire = timer.repeat != kRepeatForever && timer.timesFired >= timer.repeat;
        const bool everyFrame = timer.interval == 0;
        const double sinceLastFire = everyFrame ? timer.elapsed : due;
        timer.elapsed = everyFrame ? 0 : std::max(0.0, timer.elapsed - due);
        ++timer.timesFired;
        timer.removed = lastFire;
        // A copy, since the callback may reschedule its own key and so replace this timer; and the node
        // stays alive through a callback that removes it from the scene.
        const SchedulerCallback callback = timer.callback;
        const RefPtr<Node> target = timer.target;
        callback(static_cast<float>(sinceLastFire));
        if (lastFire || everyFrame) {
            return;
        }
    }
}

} // namespace engine
