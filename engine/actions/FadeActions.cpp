/*
 * Ties the fades to the node's opacity getter and setter, and instantiates their tweens once for
 * all users of the header.
 */
#include "engine/actions/FadeActions.h"

#include "engine/scene/Node.h"

namespace engine {

OpacityProperty::Value OpacityProperty::get(const Node& node) { return node.getOpacity(); }

void OpacityProperty::set(Node& node, Value opacity) { node.setOpacity(opacity); }

template class PropertyTween<OpacityProperty>;
template class PropertyTween<FullOpacity>;
template class PropertyTween<NoOpacity>;

} // namespace engine
