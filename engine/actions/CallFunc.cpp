/*
 * Runs a stored function each time update() is called, handing it the target only when the node
 * form was given.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback)
{
    return autoreleased(new CallFunc(std::move(callback), nullptr));
}

CallFunc* CallFunc::create(std::function<void(Node*)> callback)
{
    return autoreleased(new CallFunc(nullptr, std::move(callback)));
}

CallFunc* CallFunc::clone() const { return autoreleased(new CallFunc(callback_, nodeCallback_)); }

void CallFunc::update(float /*progress*/)
{
    if (callback_) {
        callback_();
    } else if (nodeCallback_) {
        nodeCallback_(target_);
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback)
{
    return autoreleased(new CallFuncN(std::move(callback)));
}

// Overridden because the inherited clone would make a plain CallFunc; create() also puts the copy
// in the autorelease pool.
CallFuncN* CallFuncN::clone() const { return create(nodeCallback_); }

} // namespace engine
