#pragma once

#include "engine/actions/PropertyTween.h"

namespace engine {

/// The target's rotation in degrees (clockwise), the shorter way round to the goal, ending exactly on it.
struct RotationProperty {
    using Value = float;
    static Value get(const Node& node);
    static void set(Node& node, Value degrees);
    static Value interpolate(Value start, Value goal, float progress);
};
/// The target's rotation turned by the goal in degrees; positive turns clockwise.
struct RotationTurn : RotationProperty {
    static Value interpolate(Value start, Value turn, float progress) { return start + turn * progress; }
};

/// Turns the target to an angle in degrees (clockwise), the shorter way round, ending exactly on the angle.
using RotateTo = PropertyTween<RotationProperty>;
/// Turns the target by an angle in degrees; positive turns clockwise.
using RotateBy = PropertyTween<RotationTurn>;

extern template class PropertyTween<RotationProperty>;
extern template class PropertyTween<RotationTurn>;

} // namespace engine
