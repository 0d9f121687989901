#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

/// Changes the target's own colour tint from its colour at the start to the given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    TintTo* clone() const override;

private:
    TintTo(float duration, const Color3B& color);

    Color3B start_;
    Color3B end_;
};

} // namespace engine
