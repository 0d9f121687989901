#pragma once

#include "engine/actions/ActionInstant.h"

#include <concepts>
#include <functional>

namespace engine {

/// Calls a function once, with or without the target node; a sequence uses it to run code at a step.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    static CallFunc* create(std::function<void(Node*)> callback);
    /// A callable that takes either form (a std::bind result) is called without the node.
    template <typename Callable>
    requires(std::invocable<Callable&>&& std::invocable<Callable&, Node*>) static CallFunc* create(Callable callback)
    {
        return create(std::function<void()>(std::move(callback)));
    }

    void update(float progress) override;
    CallFunc* clone() const override;

protected:
    CallFunc(std::function<void()> callback, std::function<void(Node*)> nodeCallback)
        : callback_(std::move(callback))
        , nodeCallback_(std::move(nodeCallback))
    {
    }

    std::function<void()> callback_;
    std::function<void(Node*)> nodeCallback_;
};

/// The call-back that receives the target node, under its usual name.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    CallFuncN* clone() const override;

private:
    explicit CallFuncN(std::function<void(Node*)> callback)
        : CallFunc(nullptr, std::move(callback))
    {
    }
};

} // namespace engine
