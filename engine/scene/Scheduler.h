#pragma once

#include "engine/base/DeferredRemovalList.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

/// Timed callbacks on nodes, advanced by the frame's dt. A callback fires first after its delay (or its
/// interval when there is no delay), then every interval (every frame for 0), repeat + 1 times in all.
/// Callbacks of a paused target (a node not in the running scene) do not advance. Every call is safe from inside
/// a callback and from the destructors of what a removed callback held.
class Scheduler {
public:
    /// The current engine's scheduler (engine::Engine owns it).
    static Scheduler& getInstance();

    /// Scheduling a key that is already scheduled on the target starts it afresh.
    void schedule(SchedulerCallback callback, Node* target, float interval, unsigned repeat, float delay, bool paused,
        const std::string& key);
    /// Safe from inside any callback, including the one being unscheduled.
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    /// Callbacks scheduled from here until the end of the next update() begin with the update after it:
    /// the frame loop calls this before advancing actions, whose call-backs may schedule timers.
    void beginFrameUpdate() { updating_ = true; }
    /// Callbacks scheduled during an update begin with the next one. The target is retained during its callback.
    void update(float dt);

private:
    struct Timer {
        SchedulerCallback callback;
        Node* target = nullptr;
        std::string key;
        double interval = 0;
        double delay = 0;
        unsigned repeat = 0;
        unsigned timesFired = 0;
        double elapsed = 0;
        bool paused = false;
        bool removed = false;
        bool waitingForNextUpdate = false;
    };

    using Timers = DeferredRemovalList<Timer>;

    Timer* find(const std::string& key, const Node* target);
    const Timer* find(const std::string& key, const Node* target) const;
    void advance(size_t index, double dt);

    Timers timers_;
    bool updating_ = false;
};

} // namespace engine
