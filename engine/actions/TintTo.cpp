/*
 * Ties the tint tween to the node's colour and mixes red, green and blue separately with the same
 * progress, so the three reach the goal together.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

namespace engine {

ColorProperty::Value ColorProperty::get(const Node& node) { return node.getColor(); }

void ColorProperty::set(Node& node, const Value& color) { node.setColor(color); }

ColorProperty::Value ColorProperty::interpolate(const Value& start, const Value& goal, float progress)
{
    return { mixChannel(start.r, goal.r, progress), mixChannel(start.g, goal.g, progress),
        mixChannel(start.b, goal.b, progress) };
}

template class PropertyTween<ColorProperty>;

} // namespace engine
