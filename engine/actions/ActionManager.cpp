/*
 * Keeps one list of running actions for all nodes and steps it once per update(). Code run by a
 * step may add or remove actions, so during an update additions only wait at the end of the list
 * and removals only set a flag. The purge after the loop drops flagged entries; outside an update
 * a removal purges at once.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager& ActionManager::getInstance()
{
    // Never destroyed: nodes and textures still alive at exit reach it from their destructors.
    static auto* manager = new ActionManager();
    return *manager;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        return;
    }
    Entry entry;
    entry.action = action;
    entry.target = target;
    entry.paused = paused;
    // The loop in update() rereads the list size and would reach this entry in the same frame; the
    // flag makes it skip. An action added during frame 5 gets its first dt in frame 6.
    entry.waitingForNextUpdate = updating_;
    entries_.push_back(std::move(entry));
    action->setOriginalTarget(target);
    action->startWithTarget(target);
}

void ActionManager::markRemoved(Entry& entry)
{
    if (entry.removed) {
        return;
    }
    // Flagged before stop(), so a removal of the same action from inside stop() returns early and
    // does not stop it twice.
    entry.removed = true;
    entry.action->stop();
    // During an update the entry must stay, or the loop's indexes would shift. Otherwise the purge
    // erases it here, so callers must not use their entry reference afterwards.
    if (!updating_) {
        purgeRemoved();
    }
}

void ActionManager::purgeRemoved()
{
    // Releasing an action can free a node its call-back holds, and that node's destructor comes back here;
    // so removed actions leave the list first and are released once it is whole again.
    std::vector<RefPtr<Action>> released;
    for (Entry& entry : entries_) {
        if (entry.removed) {
            released.push_back(std::move(entry.action));
        }
    }
    if (!released.empty()) {
        // Goes by the flag, as the action pointers of these entries have been moved out and are
        // null.
        std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    }
}

void ActionManager::removeAction(Action* action)
{
    for (size_t index = 0; index < entries_.size(); ++index) {
        if (!entries_[index].removed && entries_[index].action.get() == action) {
            markRemoved(entries_[index]);
            // Leaves at once because the list may just have shrunk. Only the first live entry
            // holding the action is removed.
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    for (size_t index = 0; index < entries_.size(); ++index) {
        Entry& entry = entries_[index];
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            markRemoved(entry);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target)
{
    // Gathered first, since each removal outside an update erases from the list being searched.
    // removeAction() only compares these pointers with live entries and does not dereference them.
    std::vector<Action*> matching;
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            matching.push_back(entry.action.get());
        }
    }
    for (Action* action : matching) {
        removeAction(action);
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    std::vector<Action*> matching;
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.target == target) {
            matching.push_back(entry.action.get());
        }
    }
    for (Action* action : matching) {
        removeAction(action);
    }
}

void ActionManager::removeAllActions()
{
    std::vector<Action*> running;
    for (const Entry& entry : entries_) {
        if (!entry.removed) {
            running.push_back(entry.action.get());
        }
    }
    for (Action* action : running) {
        removeAction(action);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

// Paused actions and those waiting for the next update count too; only removed ones are left out.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
        [target](const Entry& entry) { return !entry.removed && entry.target == target; }));
}

size_t ActionManager::getNumberOfRunningActions() const
{
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.removed; }));
}

// Affects only entries already in the list; an action added later follows its own paused argument.
// Within an update, entries the loop has not reached yet are skipped in that same frame.
void ActionManager::pauseTarget(const Node* target)
{
    for (Entry& entry : entries_) {
        if (entry.target == target) {
            entry.paused = true;
        }
    }
}

void ActionManager::resumeTarget(const Node* target)
{
    for (Entry& entry : entries_) {
        if (entry.target == target) {
            entry.paused = false;
        }
    }
}

void ActionManager::update(float dt)
{
    updating_ = true;
    // Index loop: steps run game code that may start actions and so grow the list.
    for (size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].removed || entries_[index].paused || entries_[index].waitingForNextUpdate) {
            continue;
        }
        // The entry keeps the action alive until the purge after the loop, and the node stays alive through
        // the step even if a call-back removes it.
        Action* action = entries_[index].action.get();
        const RefPtr<Node> target = entries_[index].target;
        action->step(dt);
        // Looked up again by index, because the step may have added actions and moved the vector's
        // storage. The index still fits, as nothing is erased during the loop.
        Entry& entry = entries_[index];
        if (!entry.removed && action->isDone()) {
            markRemoved(entry);
        }
    }
    // Cleared before the purge, so a removal made by a destructor during it is purged at once and
    // not left flagged.
    updating_ = false;
    purgeRemoved();
    for (Entry& entry : entries_) {
        entry.waitingForNextUpdate = false;
    }
}

} // namespace engine
