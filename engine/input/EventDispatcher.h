#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Delivers touches and keys to listeners in reverse draw order of their nodes in the running scene:
/// the node drawn last is asked first.
class EventDispatcher {
public:
    static EventDispatcher& getInstance();

    /// The dispatcher retains the listener until it or its node is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    size_t getListenerCount() const;

    /// Input from the host, delivered at the start of the next frame.
    void queueTouch(TouchPhase phase, int touchId, const Vec2& location);
    void queueKey(KeyCode code, bool pressed);
    void dispatchQueuedEvents(Node* scene);
    bool hasQueuedEvents() const { return !queue_.empty(); }
    /// Forgets queued input and the touches in progress (shutdown, tests).
    void discardInput();

    /// Delivers at once, to the listeners of the given scene.
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& location, Node* scene);
    void dispatchKey(KeyCode code, bool pressed, Node* scene);

    /// Touches that have begun and not yet ended.
    size_t getActiveTouchCount() const { return activeTouches_.size(); }
    /// Touch begins that at least one listener claimed, since the process started: whether the game still takes
    /// input.
    uint64_t getClaimedTouchCount() const { return claimedTouchCount_; }

private:
    struct QueuedEvent {
        bool isTouch = true;
        TouchPhase phase = TouchPhase::Began;
        int touchId = 0;
        Vec2 location;
        KeyCode key = KeyCode::None;
        bool pressed = false;
    };

    std::vector<RefPtr<EventListener>> listenersInPriorityOrder(EventListener::Type type, Node* scene) const;
    void forgetRemovedListeners();
    void forgetClaims(int touchId);

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, RefPtr<Touch>> activeTouches_;
    std::vector<QueuedEvent> queue_;
    int dispatching_ = 0;
    uint64_t claimedTouchCount_ = 0;
};

} // namespace engine
