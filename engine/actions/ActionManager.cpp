/*
 * Keeps one list of entries, each tying an action to its node, and steps them in the order they
 * were added. Game code run by a step or a stop may call back in and change the list, so removal
 * only marks an entry and stops its action, while a Walk holds entries in place during loops that
 * carry on afterwards. Lookups and counts therefore skip marked entries.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        return;
    }
    Entry entry;
    entry.action = action;
    entry.target = target;
    entry.paused = paused;
    // An action started by a step is appended within reach of the running loop, so this flag holds
    // it back. With three entries, one added during the update lands at index 3, is passed over
    // there, and takes its first step in the next update.
    entry.waitingForNextUpdate = updating_;
    entries_.add(std::move(entry));
    action->setOriginalTarget(target);
    action->startWithTarget(target);
}

void ActionManager::stopEntry(size_t index)
{
    if (entries_[index].removed) {
        return;
    }
    // Marked before stop() runs, so a nested removal of the same entry returns above and the
    // action is stopped only once.
    entries_[index].removed = true;
    // Stopping releases what the action held (a timeline its track nodes); a node freed by that comes back here
    // from its destructor. The walk keeps every entry, this one too, until the outermost call is done.
    const Entries::Walk walk(entries_);
    const RefPtr<Action> action = entries_[index].action;
    action->stop();
}

template <typename Picks> void ActionManager::stopEvery(Picks picks)
{
    const Entries::Walk walk(entries_);
    // The size is read again each turn, so entries added by a stop are tested too.
    for (size_t index = 0; index < entries_.size(); ++index) {
        if (!entries_[index].removed && picks(entries_[index])) {
            stopEntry(index);
        }
    }
}

void ActionManager::removeAction(Action* action)
{
    for (size_t index = 0; index < entries_.size(); ++index) {
        if (!entries_[index].removed && entries_[index].action.get() == action) {
            stopEntry(index);
            // Returns at once because, with no walk held here, the index may no longer be valid
            // after the stop. An action added twice loses only its earliest running entry.
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    for (size_t index = 0; index < entries_.size(); ++index) {
        const Entry& entry = entries_[index];
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            stopEntry(index);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target)
{
    stopEvery([tag, target](const Entry& entry) { return entry.target == target && entry.action->getTag() == tag; });
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    stopEvery([target](const Entry& entry) { return entry.target == target; });
}

void ActionManager::removeAllActions()
{
    stopEvery([](const Entry&) { return true; });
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

// Touches only entries already listed; an action added later follows its own paused argument.
// During an update, entries not yet reached are skipped in that same frame.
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
    {
        const Entries::Walk walk(entries_);
        // Index loop: steps run game code that may start actions and so grow the list.
        for (size_t index = 0; index < entries_.size(); ++index) {
            const Entry& entry = entries_[index];
            if (entry.removed || entry.paused || entry.waitingForNextUpdate) {
                continue;
            }
            // The walk keeps the action alive through its step, and the node stays alive even if a call-back
            // removes it.
            Action* action = entry.action.get();
            const RefPtr<Node> target = entry.target;
            action->step(dt);
            // Looked up by index again, since the step may have grown the list and left the
            // reference above dangling. An entry removed by its own step has already been stopped.
            if (!entries_[index].removed && action->isDone()) {
                stopEntry(index);
            }
        }
    }
    updating_ = false;
    // Cleared only after the loop, which makes the actions started during it ready for the next
    // update.
    for (Entry& entry : entries_) {
        entry.waitingForNextUpdate = false;
    }
}

} // namespace engine
