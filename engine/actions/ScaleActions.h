#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Scales the target from its scale at the start to the given x and y scale, landing exactly on them.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);

    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

/// Multiplies the target's scale by the given factors over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;

private:
    ScaleBy(float duration, float factorX, float factorY);

    float factorX_, factorY_;
};

} // namespace engine
