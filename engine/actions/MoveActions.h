#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the target in a straight line from where it is at the start to a point of its parent's space,
/// landing exactly on it.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    MoveTo* clone() const override;

private:
    MoveTo(float duration, const Vec2& position);

    Vec2 start_;
    Vec2 end_;
};

/// Moves the target by an offset. Moves made meanwhile by others (a drag, another MoveBy) are kept:
/// the offset is added on top of them.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& offset);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    MoveBy* clone() const override;

private:
    MoveBy(float duration, const Vec2& offset);

    Vec2 offset_;
    Vec2 start_;
    Vec2 previous_;
};

} // namespace engine
