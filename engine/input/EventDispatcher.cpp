/*
 * Keeps the registered input listeners and hands them touches and keys, front node first. Host
 * input waits in a queue until dispatchQueuedEvents turns it into dispatchTouch and dispatchKey
 * calls. Both walk a sorted copy of the listeners, so handlers may add or remove listeners
 * meanwhile. Removal during a walk only clears the registration; the entry leaves the list once
 * the outermost dispatch is over. A touch id links a begin to its later phases, through the
 * touches in progress and the ids claimed in each listener.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

// Numbers a subtree in the order it is drawn: children with a negative local z, the node itself,
// then the other children. It relies on the children being sorted by local z, because the first
// loop stops at the first child that is not negative. A root with children at z -1, 0 and 2, all
// without children, gives -1 the number 0, the root 1, and the others 2 and 3.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order)
{
    const auto& children = node->getChildren();
    size_t index = 0;
    for (; index < children.size() && children[index]->getLocalZOrder() < 0; ++index) {
        numberInDrawOrder(children[index], order);
    }
    // The size is read before the insertion, so numbers start at 0 and have no gaps.
    order.emplace(node, static_cast<int>(order.size()));
    for (; index < children.size(); ++index) {
        numberInDrawOrder(children[index], order);
    }
}

} // namespace

EventDispatcher& EventDispatcher::getInstance()
{
    // Never destroyed: nodes and textures still alive at exit reach it from their destructors.
    static auto* dispatcher = new EventDispatcher();
    return *dispatcher;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    // A listener that is already registered keeps its node; to move it to another node, remove it
    // first.
    if (!listener || !node || listener->registered_) {
        return;
    }
    listener->node_ = node;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->registered_) {
        return;
    }
    listener->registered_ = false;
    listener->node_ = nullptr;
    // This may release the last reference to the listener, so it comes after the last use of the
    // pointer.
    forgetRemovedListeners();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node)
{
    for (auto& listener : listeners_) {
        if (listener->node_ == node) {
            listener->registered_ = false;
            listener->node_ = nullptr;
        }
    }
    forgetRemovedListeners();
}

// Touches in progress and queued input stay; discardInput drops those.
void EventDispatcher::removeAllEventListeners()
{
    for (auto& listener : listeners_) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
    forgetRemovedListeners();
}

size_t EventDispatcher::getListenerCount() const
{
    // Counts registrations rather than entries, since listeners removed during a dispatch stay in
    // the list until it ends.
    return static_cast<size_t>(std::count_if(
        listeners_.begin(), listeners_.end(), [](const auto& listener) { return listener->registered_; }));
}

void EventDispatcher::forgetRemovedListeners()
{
    // While a dispatch walks its copy, removed listeners only lose their registration.
    if (dispatching_ == 0) {
        std::erase_if(listeners_, [](const auto& listener) { return !listener->registered_; });
    }
}

// Gives the listeners of one type that can be reached from the scene, front node first. The result
// holds its own references, so a listener removed by a handler stays alive until the walk is over.
std::vector<RefPtr<EventListener>> EventDispatcher::listenersInPriorityOrder(
    EventListener::Type type, Node* scene) const
{
    std::vector<RefPtr<EventListener>> ordered;
    if (!scene) {
        return ordered;
    }
    std::unordered_map<const Node*, int> drawOrder;
    numberInDrawOrder(scene, drawOrder);
    std::vector<std::pair<int, RefPtr<EventListener>>> found;
    for (const auto& listener : listeners_) {
        if (!listener->registered_ || listener->type_ != type || !listener->node_ || !listener->node_->isRunning()) {
            continue;
        }
        // A node that is running but not below this scene has no number, and its listener is left
        // out.
        const auto place = drawOrder.find(listener->node_);
        if (place != drawOrder.end()) {
            found.emplace_back(place->second, listener);
        }
    }
    // Higher numbers are drawn later and so come first. The stable sort keeps listeners of the
    // same node in the order they were added.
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

// No handler is called: listeners that had claimed a touch get neither an end nor a cancel for it.
void EventDispatcher::discardInput()
{
    queue_.clear();
    // Claims go first, while activeTouches_ still tells which ids are in progress.
    for (const auto& [touchId, touch] : activeTouches_) {
        forgetClaims(touchId);
    }
    activeTouches_.clear();
}

void EventDispatcher::dispatchQueuedEvents(Node* scene)
{
    std::vector<QueuedEvent> events;
    // Taking the whole queue first means that input queued by a handler waits for the next call
    // and cannot upset this loop.
    events.swap(queue_);
    for (const QueuedEvent& event : events) {
        if (event.isTouch) {
            dispatchTouch(event.phase, event.touchId, event.location, scene);
        } else {
            dispatchKey(event.key, event.pressed, scene);
        }
    }
}

void EventDispatcher::forgetClaims(int touchId)
{
    for (const auto& listener : listeners_) {
        if (listener->type_ == EventListener::Type::TouchOneByOne) {
            static_cast<EventListenerTouchOneByOne*>(listener.get())->claimedTouches_.erase(touchId);
        }
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location, Node* scene)
{
    RefPtr<Touch> touch;
    if (phase == TouchPhase::Began) {
        touch = Touch::create(touchId, location);
        activeTouches_[touchId] = touch;
    } else {
        const auto active = activeTouches_.find(touchId);
        // A move, end or cancel without a known begin is dropped, for instance after discardInput.
        if (active == activeTouches_.end()) {
            return;
        }
        touch = active->second;
        // Moved before the handlers run, so that they see the new location and the delta since the
        // last event.
        touch->moveTo(location);
        if (phase != TouchPhase::Moved) {
            // The touch no longer counts as active while its end handlers run; the local reference
            // keeps it alive for them.
            activeTouches_.erase(active);
        }
    }

    // A counter rather than a flag, so that a dispatch started inside a handler does not clear the
    // list while the outer one is still running.
    ++dispatching_;
    Event event;
    bool anyClaimed = false;
    for (const RefPtr<EventListener>& base : listenersInPriorityOrder(EventListener::Type::TouchOneByOne, scene)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        // An earlier handler may have taken this listener's node out of the scene.
        if (!listener->registered_ || !listener->isEnabled() || !listener->node_->isRunning()) {
            continue;
        }
        bool claimed = false;
        if (phase == TouchPhase::Began) {
            // Registration is checked again after the call: a listener that removes itself in its
            // own begin handler gets no claim, even if it returned true.
            if (listener->onTouchBegan && listener->onTouchBegan(touch.get(), &event) && listener->registered_) {
                listener->claimedTouches_.insert(touchId);
                claimed = true;
                anyClaimed = true;
            }
        } else if (listener->claimedTouches_.count(touchId) != 0) {
            claimed = true;
            if (phase != TouchPhase::Moved) {
                listener->claimedTouches_.erase(touchId);
            }
            const auto& handler = phase == TouchPhase::Moved ? listener->onTouchMoved
                : phase == TouchPhase::Ended                 ? listener->onTouchEnded
                                                             : listener->onTouchCancelled;
            if (handler) {
                handler(touch.get(), &event);
            }
        }
        // Swallowing needs a claim, while a stop works from any handler. Stopping an end also
        // hides it from later claimers, whose claims are then dropped below.
        if ((claimed && listener->isSwallowTouches()) || event.isStopped()) {
            break;
        }
    }
    --dispatching_;
    // Counts the begin once, however many listeners claimed it.
    if (anyClaimed) {
        ++claimedTouchCount_;
    }
    // Also drop the claim of a claimer that was skipped because its node was out of the scene, which would
    // otherwise receive the moves of the next touch of this id.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        forgetClaims(touchId);
    }
    forgetRemovedListeners();
}

// Keys have no claims: enabled listeners are asked in turn until one stops the event, and a
// release goes out whether or not its press was handled.
void EventDispatcher::dispatchKey(KeyCode code, bool pressed, Node* scene)
{
    ++dispatching_;
    Event event;
    for (const RefPtr<EventListener>& base : listenersInPriorityOrder(EventListener::Type::Keyboard, scene)) {
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        if (!listener->registered_ || !listener->isEnabled() || !listener->node_->isRunning()) {
            continue;
        }
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            handler(code, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
    --dispatching_;
    forgetRemovedListeners();
}

} // namespace engine
