#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// Objects handed over by Ref::autorelease lose that reference when the pool drains,
/// which the scene manager does at the end of every frame.
class AutoreleasePool {
public:
    /// The current engine's autorelease pool (engine::Engine owns it).
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    /// Releases every object added so far; objects autoreleased during the drain wait for the next one, also when
    /// a destructor it causes asks for a drain (that one does nothing).
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

} // namespace engine
