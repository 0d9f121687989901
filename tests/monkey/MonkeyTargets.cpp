/*
 * Walks a scene's node tree depth first and turns visible sprites with a texture into targets,
 * each with its box cut to the window. Two flags travel down with the walk, one for being at or
 * below a "page" node and one for being at or in a table cell; together with the texture's path
 * and the node's name they decide the kind.
 */
#include "tests/monkey/MonkeyTargets.h"

#include "engine/image/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"
#include "hosts/headless/NodeLookup.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::string_view kMenuFolder = "brivane/anniu/";
constexpr std::string_view kStartButton = "brivane/start/button_start.png";

TargetKind menuKind(std::string_view picture)
{
    // anniu2: next, anniu1: previous, anniu7: refresh, anniu10: home; anniu3/4: the toggle; the rest stay.
    static constexpr std::array<std::string_view, 3> kLeaving = { "anniu1.png", "anniu7.png", "anniu10.png" };
    if (picture == "anniu2.png") {
        return TargetKind::NextRoom;
    }
    if (std::find(kLeaving.begin(), kLeaving.end(), picture) != kLeaving.end()) {
        return TargetKind::Leave;
    }
    if (picture == "anniu3.png" || picture == "anniu4.png") {
        return TargetKind::MenuToggle;
    }
    return TargetKind::MenuItem;
}

TargetKind kindOf(const std::string& texture, const std::string& name, bool onShelf, bool inCell)
{
    // The texture's path is asked before the flags, so a menu picture keeps its menu kind even in
    // a cell. "brivane/anniu/anniu2.png" is cut to "anniu2.png" for the lookup.
    if (texture.starts_with(kMenuFolder)) {
        return menuKind(std::string_view(texture).substr(kMenuFolder.size()));
    }
    if (texture == kStartButton) {
        return TargetKind::Start;
    }
    // Must precede the shelf test: a cell below "page" counts as Cell, not as Tool or Box.
    if (inCell) {
        return TargetKind::Cell;
    }
    if (!onShelf) {
        return TargetKind::Picture;
    }
    return name.find("box") != std::string::npos ? TargetKind::Box : TargetKind::Tool;
}

void collect(
    engine::Node* node, bool onShelf, bool inCell, const engine::Rect& window, std::vector<MonkeyTarget>& targets)
{
    // A hidden node ends the walk here, so its children give no targets either.
    if (!node->isVisible()) {
        return;
    }
    onShelf = onShelf || node->getName() == "page";
    inCell = inCell || dynamic_cast<engine::TableViewCell*>(node) != nullptr;
    const auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite && sprite->getTexture()) {
        const engine::Rect box = host::worldBox(*node);
        const float left = std::max(box.getMinX(), window.getMinX());
        const float right = std::min(box.getMaxX(), window.getMaxX());
        const float bottom = std::max(box.getMinY(), window.getMinY());
        const float top = std::min(box.getMaxY(), window.getMaxY());
        const float area = (right - left) * (top - bottom);
        // The area alone cannot tell a box outside the window: sides of -10 and -20 multiply to
        // 200. In a 768 by 1024 window the limit is 393216, and exactly half is already too much.
        if (right > left && top > bottom && area < 0.5f * window.size.width * window.size.height) {
            const std::string& texture = sprite->getTexture()->getFileName();
            targets.push_back({ kindOf(texture, node->getName(), onShelf, inCell),
                engine::Rect(left, bottom, right - left, top - bottom), texture });
        }
    }
    // Runs even when this node gave no target, so pictures on top of a backdrop are still found.
    for (engine::Node* child : node->getChildren()) {
        collect(child, onShelf, inCell, window, targets);
    }
}

} // namespace

std::vector<MonkeyTarget> findMonkeyTargets(engine::Node* scene, engine::Size window)
{
    std::vector<MonkeyTarget> targets;
    if (scene) {
        collect(scene, false, false, engine::Rect(0, 0, window.width, window.height), targets);
    }
    return targets;
}
