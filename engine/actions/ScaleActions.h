#pragma once

#include "engine/actions/PropertyTween.h"
#include "engine/base/Vec2.h"

namespace engine {

/// The target's x and y scale, straight to the goal, landing exactly on it. The goal is one scale for both or one
/// for each.
struct ScaleProperty {
    using Value = Vec2;
    static Value goal(float scale) { return { scale, scale }; }
    static Value goal(float scaleX, float scaleY) { return { scaleX, scaleY }; }
    static Value get(const Node& node);
    static void set(Node& node, const Value& scale);
    static Value interpolate(const Value& start, const Value& goal, float progress)
    {
        return progress == 1.0f
            ? goal
            : Value(start.x + (goal.x - start.x) * progress, start.y + (goal.y - start.y) * progress);
    }
};
/// The target's scale multiplied by the goal's factors, per axis.
struct ScaleFactor : ScaleProperty {
    static Value interpolate(const Value& start, const Value& factors, float progress)
    {
        return ScaleProperty::interpolate(start, { start.x * factors.x, start.y * factors.y }, progress);
    }
};

/// Scales the target from its scale at the start to the given x and y scale, landing exactly on them.
using ScaleTo = PropertyTween<ScaleProperty>;
/// Multiplies the target's scale by the given factors over the duration.
using ScaleBy = PropertyTween<ScaleFactor>;

extern template class PropertyTween<ScaleProperty>;
extern template class PropertyTween<ScaleFactor>;

} // namespace engine
