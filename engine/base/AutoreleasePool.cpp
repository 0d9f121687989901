/*
 * Queues object pointers without retaining them, and drain gives each entry one release, so an
 * object added twice is released twice.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain()
{
    if (draining_) {
        return;
    }
    draining_ = true;
    std::vector<Ref*> draining;
    // Swapping first keeps the loop's iterators valid when a release appends to objects_.
    draining.swap(objects_);
    for (Ref* object : draining) {
        object->release();
    }
    draining_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine
