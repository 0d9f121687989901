#pragma once

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

#include <functional>
#include <set>

namespace engine {

class Node;

/// Key codes as the phone's engine numbers them; the game only listens for the back key.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
};

/// A listener belongs to one node: it is asked only while that node is in the running scene,
/// and it goes away with the node.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return type_; }
    Node* getAssociatedNode() const { return node_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

protected:
    explicit EventListener(Type type)
        : type_(type)
    {
    }

private:
    friend class EventDispatcher;
    Type type_;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool registered_ = false;
};

/// Touches one at a time: a listener that returns true from onTouchBegan claims the touch and
/// receives its moves and its end or cancel; when it swallows, listeners after it never see the touch.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne()
        : EventListener(Type::TouchOneByOne)
    {
    }

    bool swallowTouches_ = false;
    // The touches this listener claimed and that have not ended; a touch is held by the dispatcher until its
    // claims are forgotten, so an address here never names a later touch.
    std::set<const Touch*> claimedTouches_;
};

/// Key presses and releases.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard()
        : EventListener(Type::Keyboard)
    {
    }
};

} // namespace engine
