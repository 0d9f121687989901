#pragma once

namespace engine {

/// Intrusive reference count. A new object starts with one reference owned by its creator;
/// factories hand that reference to the autorelease pool (see AutoreleasePool).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; the object deletes itself when none is left.
    void release();
    /// Gives one reference to the current autorelease pool, released when the frame ends.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }
    /// Objects made and not yet deleted, over every thread: what a leak test compares between two moments.
    static long getLiveCount();

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned referenceCount_ = 1;
};

/// Helper for the static factories: autoreleases a freshly made object whose init succeeded,
/// deletes it and returns null when init failed.
template <typename T> T* autoreleaseIfInitialised(T* object, bool initialised)
{
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
