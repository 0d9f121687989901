#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

/// Changes the target's own opacity from its value at the start to the given one (0..255).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FadeTo* clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity);

private:
    float start_ = 255;
    uint8_t end_;
};

/// Fades to full opacity (255) from the opacity at the start.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

private:
    explicit FadeIn(float duration);
};

/// Fades to opacity 0 from the opacity at the start.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

private:
    explicit FadeOut(float duration);
};

} // namespace engine
