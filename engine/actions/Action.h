#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Something a node does over time, advanced by the action manager on the frame clock.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Called when the action starts running on a node.
    virtual void startWithTarget(Node* target) { target_ = target; }
    /// Called once when the action ends or is removed.
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    /// Advances by dt seconds of game time.
    virtual void step(float dt) = 0;
    /// Shows the state at progress 0..1.
    virtual void update(float progress) = 0;
    /// A fresh copy that has not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    /// The node that started the action; it keeps this even after stop.
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* target) { originalTarget_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0;
};

/// Hands a freshly made action to the autorelease pool, as every action factory does.
template <typename T> T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}

} // namespace engine
