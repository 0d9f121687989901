#include "engine/actions/RotateActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotationProperty::Value RotationProperty::get(const Node& node) { return node.getRotation(); }

void RotationProperty::set(Node& node, Value degrees) { node.setRotation(degrees); }

RotationProperty::Value RotationProperty::interpolate(Value start, Value goal, float progress)
{
    // The shorter way may pass through a value 360 degrees off the goal; the last step lands on the angle as
    // given, which looks the same.
    return progress == 1.0f ? goal : start + std::remainder(goal - start, 360.0f) * progress;
}

template class PropertyTween<RotationProperty>;
template class PropertyTween<RotationTurn>;

} // namespace engine
