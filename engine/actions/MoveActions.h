#pragma once

#include "engine/actions/PropertyTween.h"
#include "engine/base/Vec2.h"

namespace engine {

/// The target's position in its parent's space, in a straight line to the goal, landing exactly on it.
struct PositionProperty {
    using Value = Vec2;
    static Value get(const Node& node);
    static void set(Node& node, const Value& position);
    static Value interpolate(const Value& start, const Value& goal, float progress)
    {
        return progress == 1.0f ? goal : start + (goal - start) * progress;
    }
};
/// The target's position moved by the goal as an offset, on top of the moves others make meanwhile.
struct PositionOffset : PositionProperty {
    static constexpr bool kAddsToOtherChanges = true;
    static Value interpolate(const Value& start, const Value& offset, float progress)
    {
        return start + offset * progress;
    }
};

/// Moves the target in a straight line from where it is at the start to a point of its parent's space,
/// landing exactly on it.
using MoveTo = PropertyTween<PositionProperty>;
/// Moves the target by an offset. Moves made meanwhile by others (a drag, another MoveBy) are kept:
/// the offset is added on top of them.
using MoveBy = PropertyTween<PositionOffset>;

extern template class PropertyTween<PositionProperty>;
extern template class PropertyTween<PositionOffset>;

} // namespace engine
