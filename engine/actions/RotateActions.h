#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Turns the target to an angle in degrees (clockwise), the shorter way round, ending exactly on the angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateTo* clone() const override;

private:
    RotateTo(float duration, float degrees);

    float start_ = 0;
    float turn_ = 0;
    float end_;
};

/// Turns the target by an angle in degrees; positive turns clockwise.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateBy* clone() const override;

private:
    RotateBy(float duration, float degrees);

    float start_ = 0;
    float turn_;
};

} // namespace engine
