/*
 * Ties both moves to the node's position, and holds the single instantiation of the tweens the
 * header declares extern.
 */
#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

namespace engine {

PositionProperty::Value PositionProperty::get(const Node& node) { return node.getPosition(); }

void PositionProperty::set(Node& node, const Value& position) { node.setPosition(position); }

template class PropertyTween<PositionProperty>;
template class PropertyTween<PositionOffset>;

} // namespace engine
