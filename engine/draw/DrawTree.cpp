/*
 * Brackets one visit of the tree, started from the identity transform, between beginSteps and
 * endSteps.
 */
#include "engine/draw/DrawTree.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

void drawTree(Renderer& renderer, Node& root)
{
    renderer.beginSteps();
    root.visit(renderer, AffineTransform::identity());
    renderer.endSteps();
}

} // namespace engine
