#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the target in a straight line to a point while it hops: each of the jumps adds
/// height * 4f(1 - f) to y, f the fraction of that jump done. Lands exactly on the point.
class JumpTo : public ActionInterval {
public:
    /// Height in points; jumps below 1 make a plain move.
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    JumpTo* clone() const override;

private:
    JumpTo(float duration, const Vec2& position, float height, int jumps);

    Vec2 start_;
    Vec2 end_;
    float height_;
    int jumps_;
};

} // namespace engine
