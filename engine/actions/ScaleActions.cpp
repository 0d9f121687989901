/*
 * Ties both scalings to the node's separate x and y scales, packed in one Vec2, and instantiates
 * their tweens.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleProperty::Value ScaleProperty::get(const Node& node) { return { node.getScaleX(), node.getScaleY() }; }

void ScaleProperty::set(Node& node, const Value& scale) { node.setScale(scale.x, scale.y); }

template class PropertyTween<ScaleProperty>;
template class PropertyTween<ScaleFactor>;

} // namespace engine
