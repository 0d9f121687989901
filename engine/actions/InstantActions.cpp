#include "engine/actions/InstantActions.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() { return autoreleased(new Show()); }

Show* Show::clone() const { return create(); }

void Show::update(float /*progress*/)
{
    if (target_) {
        target_->setVisible(true);
    }
}

Hide* Hide::create() { return autoreleased(new Hide()); }

Hide* Hide::clone() const { return create(); }

void Hide::update(float /*progress*/)
{
    if (target_) {
        target_->setVisible(false);
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float /*progress*/)
{
    if (target_) {
        // Removal may release the last reference to the target, and cleanup stops this action.
        const RefPtr<Node> target = target_;
        target->removeFromParentAndCleanup(cleanup_);
    }
}

} // namespace engine
