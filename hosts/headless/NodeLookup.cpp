/*
 * Finds nodes for scripts, by name path or by shown picture, and works out where they sit in world
 * space. The searches are recursive walks that test a child first, then its whole subtree, then
 * the next sibling. worldCentre builds on worldBox.
 */
#include "hosts/headless/NodeLookup.h"

#include "engine/scene/Sprite.h"

namespace host {
namespace {

engine::Node* findByName(engine::Node* under, const std::string& name)
{
    for (engine::Node* child : under->getChildren()) {
        if (child->getName() == name) {
            return child;
        }
        if (engine::Node* found = findByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

bool showsTexture(engine::Node* node, const std::string& file)
{
    const auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() && sprite->getTexture()->getFileName() == file;
}

} // namespace

engine::Node* findNodeByPath(engine::Node* root, const std::vector<std::string>& path)
{
    engine::Node* node = root;
    for (const std::string& name : path) {
        if (!node) {
            break;
        }
        // No backtracking: for the path {"a", "b"}, if the first "a" has no "b" below it the
        // result is null, even when a later "a" has one.
        node = findByName(node, name);
    }
    // An empty path names nothing, so it gives null rather than root.
    return path.empty() ? nullptr : node;
}

engine::Node* findNodeShowingTexture(engine::Node* root, const std::string& file)
{
    if (!root) {
        return nullptr;
    }
    for (engine::Node* child : root->getChildren()) {
        // Skipping a hidden child drops its subtree too; root's own visibility is not tested.
        if (!child->isVisible()) {
            continue;
        }
        if (showsTexture(child, file)) {
            return child;
        }
        if (engine::Node* found = findNodeShowingTexture(child, file)) {
            return found;
        }
    }
    return nullptr;
}

engine::Rect worldBox(const engine::Node& node)
{
    const engine::Size& size = node.getContentSize();
    return node.getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

engine::Vec2 worldCentre(const engine::Node& node)
{
    const engine::Rect box = worldBox(node);
    return { box.getMidX(), box.getMidY() };
}

} // namespace host
