/*
 * Holds queued input and hands touches and keys to listeners whose nodes run in the given scene. A
 * queued event passes through dispatchQueuedEvents to dispatchTouch or dispatchKey; a touch then
 * goes to deliverBegin, which asks listeners and records claims, or to deliverToClaimers, which
 * serves those that claimed. Each delivery walks its own ordered snapshot of listeners_, so
 * callbacks can change the list, and live state is checked again before a callback runs. Claims
 * are kept by address in the listeners, so a touch leaving activeTouches_ must also have its
 * claims forgotten.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

// Numbers a subtree depth first: leading children with negative local z, then the node, then the
// rest. With children at z -1, 0 and 2 and no deeper nodes, they get 0, 2 and 3 and the node gets
// 1. The first loop stops at the first child that is not negative, so the split relies on negative
// children coming first in the list.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order)
{
    const auto& children = node->getChildren();
    size_t index = 0;
    for (; index < children.size() && children[index]->getLocalZOrder() < 0; ++index) {
        numberInDrawOrder(children[index], order);
    }
    // The map's size before the insert is the next free number, so no separate counter is needed.
    order.emplace(node, static_cast<int>(order.size()));
    for (; index < children.size(); ++index) {
        numberInDrawOrder(children[index], order);
    }
}

} // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    // A listener is in the list at most once: adding it again, even for another node, does nothing
    // until it has been removed.
    if (!listener || !node || listener->registered_) {
        return;
    }
    // This is a plain pointer that keeps nothing alive, so a node's listeners have to be removed
    // before the node is destroyed.
    listener->node_ = node;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

template <typename Predicate> void EventDispatcher::unregisterListeners(Predicate matches)
{
    // Dropping a listener can destroy what its callbacks hold, nodes with listeners among them, whose
    // destructors come back here: the dropped ones die only once the list is whole again.
    std::vector<RefPtr<EventListener>> dropped;
    for (auto& listener : listeners_) {
        if (matches(*listener)) {
            // A delivery under way may still hold this listener in its snapshot. The null node
            // makes isStillAsked refuse it, and the cleared flag stops deliverBegin from recording
            // a claim for it.
            listener->registered_ = false;
            listener->node_ = nullptr;
            if (listener->type_ == EventListener::Type::TouchOneByOne) {
                static_cast<EventListenerTouchOneByOne*>(listener.get())->claimedTouches_.clear();
            }
            dropped.push_back(std::move(listener));
        }
    }
    std::erase(listeners_, nullptr);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener && listener->registered_) {
        unregisterListeners([listener](const EventListener& candidate) { return &candidate == listener; });
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node)
{
    unregisterListeners([node](const EventListener& candidate) { return candidate.node_ == node; });
}

void EventDispatcher::removeAllEventListeners()
{
    unregisterListeners([](const EventListener&) { return true; });
}

size_t EventDispatcher::getListenerCount() const { return listeners_.size(); }

std::vector<RefPtr<EventListener>> EventDispatcher::listenersInPriorityOrder(
    EventListener::Type type, Node* scene) const
{
    std::vector<RefPtr<EventListener>> ordered;
    if (!scene) {
        return ordered;
    }
    std::unordered_map<const Node*, int> drawOrder;
    // The scene is numbered afresh for each delivery, so changes to the tree or its z order count
    // from the next event on.
    numberInDrawOrder(scene, drawOrder);
    std::vector<std::pair<int, RefPtr<EventListener>>> found;
    for (const auto& listener : listeners_) {
        if (!listener->registered_ || listener->type_ != type || !listener->node_ || !listener->node_->isRunning()) {
            continue;
        }
        const auto place = drawOrder.find(listener->node_);
        // A node that is running but not reachable from this scene has no number, and its listener
        // is left out.
        if (place != drawOrder.end()) {
            found.emplace_back(place->second, listener);
        }
    }
    // Highest number first puts the node drawn last at the front. The sort is stable, so listeners
    // on one node keep the order they were added in.
    std::stable_sort(
        found.begin(), found.end(), [](const auto& left, const auto& right) { return left.first > right.first; });
    ordered.reserve(found.size());
    for (auto& [order, listener] : found) {
        ordered.push_back(std::move(listener));
    }
    return ordered;
}

void EventDispatcher::queueTouch(TouchPhase phase, int touchId, const Vec2& location)
{
    QueuedEvent event;
    event.phase = phase;
    event.touchId = touchId;
    event.location = location;
    queue_.push_back(event);
}

void EventDispatcher::queueKey(KeyCode code, bool pressed)
{
    QueuedEvent event;
    event.isTouch = false;
    event.key = code;
    event.pressed = pressed;
    queue_.push_back(event);
}

void EventDispatcher::discardInput()
{
    queue_.clear();
    // The local map keeps the touches alive while their claims are erased by address. No cancel
    // callback is run.
    const auto touches = std::exchange(activeTouches_, {});
    for (const auto& [touchId, touch] : touches) {
        forgetClaims(touch.get());
    }
}

void EventDispatcher::dispatchQueuedEvents(Node* scene)
{
    // A callback may end the scene manager, which lets the scene go, while later events of the frame still
    // name it.
    const RefPtr<Node> keptScene(scene);
    std::vector<QueuedEvent> events;
    // Events that a callback queues land in the emptied queue_ and wait for the next call, and
    // they cannot disturb the vector being walked.
    events.swap(queue_);
    for (const QueuedEvent& event : events) {
        if (event.isTouch) {
            dispatchTouch(event.phase, event.touchId, event.location, scene);
        } else {
            dispatchKey(event.key, event.pressed, scene);
        }
    }
}

void EventDispatcher::forgetClaims(const Touch* touch)
{
    for (const auto& listener : listeners_) {
        if (listener->type_ == EventListener::Type::TouchOneByOne) {
            static_cast<EventListenerTouchOneByOne*>(listener.get())->claimedTouches_.erase(touch);
        }
    }
}

bool EventDispatcher::isDown(const Touch* touch) const
{
    const auto down = activeTouches_.find(touch->getId());
    return down != activeTouches_.end() && down->second.get() == touch;
}

namespace {

// An earlier handler may have removed this listener or taken its node out of the scene.
bool isStillAsked(const EventListener& listener)
{
    return listener.isEnabled() && listener.getAssociatedNode() && listener.getAssociatedNode()->isRunning();
}

} // namespace

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location, Node* scene)
{
    const RefPtr<Node> keptScene(scene);
    if (phase == TouchPhase::Began) {
        // The finger's end was lost: its claimers hear the old touch cancelled before the new one begins.
        if (const auto down = activeTouches_.find(touchId); down != activeTouches_.end()) {
            // This nested call erases the map entry, so `down` must not be used afterwards. The
            // touch is moved to where it already is, so its delta is zero.
            dispatchTouch(TouchPhase::Cancelled, touchId, down->second->getLocation(), scene);
        }
        const RefPtr<Touch> touch = Touch::create(touchId, location);
        // The touch has to be in the map before delivery, because deliverBegin stops as soon as
        // isDown fails.
        activeTouches_[touchId] = touch;
        deliverBegin(touch.get(), scene);
        return;
    }
    const auto down = activeTouches_.find(touchId);
    if (down == activeTouches_.end()) {
        return;
    }
    const RefPtr<Touch> touch = down->second;
    touch->moveTo(location);
    // A final phase takes the touch out before its handlers run, so a handler that begins the same
    // id starts afresh instead of cancelling this one. The reference above keeps the touch alive
    // meanwhile.
    if (phase != TouchPhase::Moved) {
        activeTouches_.erase(down);
    }
    deliverToClaimers(phase, touch.get(), scene);
}

void EventDispatcher::deliverBegin(Touch* touch, Node* scene)
{
    Event event;
    bool anyClaimed = false;
    for (const RefPtr<EventListener>& base : listenersInPriorityOrder(EventListener::Type::TouchOneByOne, scene)) {
        if (!isDown(touch)) {
            break;
        }
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!isStillAsked(*listener) || !listener->onTouchBegan) {
            continue;
        }
        // A copy: the callback may replace the listener's own callbacks while it runs.
        const auto began = listener->onTouchBegan;
        // The callback runs first, then its effects are checked: a claim is recorded only if the
        // listener is still registered and the touch still down, as otherwise the address could
        // outlive the touch.
        if (began(touch, &event) && listener->registered_ && isDown(touch)) {
            listener->claimedTouches_.insert(touch);
            anyClaimed = true;
            if (listener->isSwallowTouches()) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
    // Counts once per touch, however many listeners claimed it.
    if (anyClaimed) {
        ++claimedTouchCount_;
    }
}

void EventDispatcher::deliverToClaimers(TouchPhase phase, Touch* touch, Node* scene)
{
    Event event;
    for (const RefPtr<EventListener>& base : listenersInPriorityOrder(EventListener::Type::TouchOneByOne, scene)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        // Claims are read again for each listener: if a move handler ends the touch, the remaining
        // listeners no longer hold it and are skipped.
        if (!isStillAsked(*listener) || listener->claimedTouches_.count(touch) == 0) {
            continue;
        }
        if (phase != TouchPhase::Moved) {
            listener->claimedTouches_.erase(touch);
        }
        // The handler is copied, so it may replace the listener's callbacks while it runs.
        const auto handler = phase == TouchPhase::Moved ? listener->onTouchMoved
            : phase == TouchPhase::Ended                ? listener->onTouchEnded
                                                        : listener->onTouchCancelled;
        if (handler) {
            handler(touch, &event);
        }
        if (listener->isSwallowTouches() || event.isStopped()) {
            break;
        }
    }
    // Also drop the claim of a claimer that was skipped because its node was out of the scene.
    if (phase != TouchPhase::Moved) {
        forgetClaims(touch);
    }
}

// Keys have no claims: a press and its release are offered separately, and only stopPropagation
// keeps later listeners from being asked.
void EventDispatcher::dispatchKey(KeyCode code, bool pressed, Node* scene)
{
    const RefPtr<Node> keptScene(scene);
    Event event;
    for (const RefPtr<EventListener>& base : listenersInPriorityOrder(EventListener::Type::Keyboard, scene)) {
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        if (!isStillAsked(*listener)) {
            continue;
        }
        const auto handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            handler(code, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

} // namespace engine
