/*
 * Ties a reference count to scope: construction from a pointer or a copy retains, a move transfers
 * the reference, and reset or destruction releases it. The assignments build a temporary and swap,
 * so the old reference is dropped when that temporary dies.
 */
#pragma once

#include "engine/base/Ref.h"

#include <utility>

namespace engine {

/// Holds one reference to a Ref-counted object for as long as the RefPtr lives.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference of its own; the creator's first one remains, so wrapping a new object
    // leaves its count at 2.
    RefPtr(T* object)
        : object_(object) // NOLINT(google-explicit-constructor): used like a pointer
    {
        if (object_) {
            object_->retain();
        }
    }
    RefPtr(const RefPtr& other)
        : RefPtr(other.object_)
    {
    }
    RefPtr(RefPtr&& other) noexcept
        : object_(std::exchange(other.object_, nullptr))
    {
    }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other)
    {
        RefPtr copy(other);
        swap(copy);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        RefPtr moved(std::move(other));
        swap(moved);
        return *this;
    }
    RefPtr& operator=(T* object)
    {
        // Retains the new object before the old is released, so assigning the object already held
        // cannot delete it.
        RefPtr copy(object);
        swap(copy);
        return *this;
    }

    void reset()
    {
        // Emptied before the release, so a destructor that reaches back here finds null.
        if (T* object = std::exchange(object_, nullptr)) {
            object->release();
        }
    }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; } // NOLINT(google-explicit-constructor)

private:
    T* object_ = nullptr;
};

} // namespace engine
