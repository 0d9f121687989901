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
/// the node drawn last is asked first. Touches are told apart by id, as a phone numbers its fingers: each
/// begins, moves and ends on its own, and a listener's claim holds for the one touch it claimed. A begin for a
/// finger that is already down first cancels the touch it had; a move, end or cancel for a finger that is not
/// down is dropped. Listeners may add, remove or destroy listeners and nodes, and dispatch again, from their
/// callbacks.
class EventDispatcher {
public:
    /// The current engine's event dispatcher (engine::Engine owns it).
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
    /// Touch begins that at least one listener claimed, since this dispatcher was made: whether the game still takes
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
    template <typename Predicate> void unregisterListeners(Predicate matches);
    void forgetClaims(const Touch* touch);
    /// Whether the touch is still the one down for its id: a callback may have ended it or begun its id anew.
    bool isDown(const Touch* touch) const;
    void deliverBegin(Touch* touch, Node* scene);
    void deliverToClaimers(TouchPhase phase, Touch* touch, Node* scene);

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, RefPtr<Touch>> activeTouches_;
    std::vector<QueuedEvent> queue_;
    uint64_t claimedTouchCount_ = 0;
};

} // namespace engine
