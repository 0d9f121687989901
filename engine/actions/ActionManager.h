#pragma once

#include "engine/base/DeferredRemovalList.h"
#include "engine/base/RefPtr.h"

#include <cstddef>

namespace engine {

class Action;
class Node;

/// Runs the actions of every node. Actions are kept in the order they were started, so a frame's
/// steps are the same in every run. Targets are not retained: a node removes its actions when it dies.
/// Every call is safe from inside an action's step or stop, and from the destructors they cause.
class ActionManager {
public:
    /// The current engine's action manager (engine::Engine owns it).
    static ActionManager& getInstance();

    /// Starts the action on the target now; it is first advanced by the next update that has not begun.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        bool paused = false;
        bool removed = false;
        bool waitingForNextUpdate = false;
    };

    using Entries = DeferredRemovalList<Entry>;

    void stopEntry(size_t index);
    /// Stops every running action the predicate picks, those started meanwhile included.
    template <typename Picks> void stopEvery(Picks picks);

    Entries entries_;
    bool updating_ = false;
};

} // namespace engine
