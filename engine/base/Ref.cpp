#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <atomic>
#include <cassert>

namespace engine {
namespace {

// Textures and images are also made off the engine thread (PNG writes).
std::atomic<long> liveCount { 0 };

} // namespace

Ref::Ref() { ++liveCount; }

Ref::~Ref() { --liveCount; }

long Ref::getLiveCount() { return liveCount.load(); }

void Ref::retain()
{
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
}

void Ref::release()
{
    assert(referenceCount_ > 0 && "release of a released object");
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
