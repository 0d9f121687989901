#pragma once

namespace engine {

class Node;
class Renderer;

/// Draws the tree as one batch of steps: root's own transform is applied as if its parent sat at the target's
/// bottom-left.
void drawTree(Renderer& renderer, Node& root);
/// The same with a renderer made for this one tree, whose pass ends with the call.
inline void drawTree(Renderer&& renderer, Node& root) { drawTree(renderer, root); }

} // namespace engine
