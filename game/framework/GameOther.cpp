/*
 * Hit-tests, flashes and copies scene nodes, with a few scale, text and number helpers beside
 * them. The hit tests bring the world point into the node's own space and compare it with the
 * content size, so the scales of its ancestors are accounted for. Both clone functions use
 * copyLook for the top sprite and copyPlacement for what hangs below it; they differ in taking the
 * whole texture or a sheet frame. The only state is the isMenuTouch flag, which no function here
 * reads.
 */
#include "game/framework/GameOther.h"

#include "engine/actions/TintTo.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/core/DesignFrame.h"

#include <cstdlib>

using engine::Node;
using engine::Sprite;
using engine::Vec2;

bool GameOther::isMenuTouch = true;

namespace {

constexpr engine::Color3B kEngineGrey { 166, 166, 166 };

// Node space starts at the content's lower left corner whatever the anchor, so the range is 0 to
// the content size on both axes.
bool isInsideContent(Node* node, const Vec2& worldPoint)
{
    const Vec2 local = node->convertToNodeSpace(worldPoint);
    const engine::Size& size = node->getContentSize();
    return local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height;
}

// The flash ends in white whatever colour the node had before; a tint of its own is not restored.
void flashGrey(Node* node)
{
    node->setColor(kEngineGrey);
    node->runAction(engine::TintTo::create(1.0f, 255, 255, 255));
}

// Scale, position and colour are left out; the caller sets them, as addDropIcon does with the
// first two.
void copyLook(const Sprite* from, Sprite* to)
{
    to->setRotation(from->getRotation());
    to->setFlippedX(from->isFlippedX());
    to->setFlippedY(from->isFlippedY());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setName(from->getName());
}

// What a cloned child takes over from the original child.
void copyPlacement(const Node* from, Node* to)
{
    // Flips are not among these, since a plain node has none; cloneSpriteFrame adds the horizontal
    // one for grandchildren itself.
    to->setTag(from->getTag());
    to->setName(from->getName());
    to->setRotation(from->getRotation());
    to->setPosition(from->getPosition());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setScale(from->getScale());
    to->setColor(from->getColor());
}

Sprite* spriteOfWholeTexture(const Node* node)
{
    // The cast gives null for a null node as well as for one that is no sprite, so callers can
    // pass any child.
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    return sprite && sprite->getTexture() ? Sprite::createWithTexture(sprite->getTexture()) : nullptr;
}

Sprite* spriteOfFrame(const Node* node)
{
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    return sprite ? Sprite::createWithSpriteFrame(sprite->getSpriteFrame()) : nullptr;
}

} // namespace

float GameOther::getWindowBigScale() { return DesignFrame::getBigScale(); }
float GameOther::getWindowSmallScale() { return DesignFrame::getSmallScale(); }
float GameOther::getWindwoWidthScale() { return DesignFrame::getWidthScale(); }
float GameOther::getWindwoHeightScale() { return DesignFrame::getHeightScale(); }

bool GameOther::getIsClickNode(Node* node, const Vec2& point)
{
    // Only the node and its direct parent are looked at: a hidden grandparent does not stop a hit,
    // and a node without a parent is never hit.
    if (!node || !node->isVisible() || !node->getParent() || !node->getParent()->isVisible()
        || node->getOpacity() == 0) {
        return false;
    }
    return isInsideContent(node, point);
}

bool GameOther::getIsClickRectNode(Node* node, const Vec2& point, int size, bool anyState)
{
    if (!node) {
        return false;
    }
    if (!anyState && (!node->isVisible() || node->getOpacity() == 0)) {
        return false;
    }
    const Vec2 local = node->convertToNodeSpace(point);
    // Integer division: size 25 gives 12, so the square reaches 12 before the point and 13 beyond
    // it. The size counts in the node's own units; on a node shown at scale 2, a size of 20 covers
    // 40 world units.
    const int half = size / 2;
    const engine::Rect touch(local.x - static_cast<float>(half), local.y - static_cast<float>(half),
        static_cast<float>(size), static_cast<float>(size));
    const engine::Size& content = node->getContentSize();
    return touch.intersectsRect(engine::Rect(0, 0, content.width, content.height));
}

Vec2 GameOther::getNodeToParentScale(Node* node)
{
    Vec2 scale(1, 1);
    // A node at 0.5 inside a parent at 2 gives 1. A null node gives (1, 1).
    for (const Node* current = node; current; current = current->getParent()) {
        scale.x *= current->getScaleX();
        scale.y *= current->getScaleY();
    }
    return scale;
}

void GameOther::changeGRAYNodeToWhite(Node* node)
{
    if (!node) {
        return;
    }
    flashGrey(node);
    for (Node* child : node->getChildren()) {
        flashGrey(child);
    }
}

Sprite* GameOther::cloneSprite(Sprite* sprite)
{
    // A null sprite ends here too, so the code below can use it.
    Sprite* clone = spriteOfWholeTexture(sprite);
    if (!clone) {
        return nullptr;
    }
    copyLook(sprite, clone);
    for (Node* child : sprite->getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        // Children that are no sprites are dropped, and the copy goes one level deep:
        // grandchildren are not taken over.
        if (Sprite* childClone = spriteOfWholeTexture(child)) {
            copyPlacement(child, childClone);
            clone->addChild(childClone);
        }
    }
    return clone;
}

Sprite* GameOther::cloneSpriteFrame(Sprite* sprite)
{
    Sprite* clone = spriteOfFrame(sprite);
    if (!clone) {
        return nullptr;
    }
    // Marks the copy as well, so that cloning it or dragging it takes the frame path again.
    clone->setUserValue("frame");
    copyLook(sprite, clone);
    for (Node* child : sprite->getChildren()) {
        // Found anywhere in the value, whereas makeIconPicture wants a dragged tool's value to be
        // exactly "frame".
        const bool fromFrame = child->getUserValue().find("frame") != std::string::npos;
        Sprite* childClone = fromFrame ? spriteOfFrame(child) : spriteOfWholeTexture(child);
        if (!childClone || !child->isVisible()) {
            continue;
        }
        if (fromFrame) {
            childClone->setUserValue("frame");
        }
        copyPlacement(child, childClone);
        clone->addChild(childClone);
        // The third and last level is copied by whole texture, whatever the grandchild's user
        // value says.
        for (Node* grandchild : child->getChildren()) {
            Sprite* grandchildClone = spriteOfWholeTexture(grandchild);
            if (!grandchildClone || !grandchild->isVisible()) {
                continue;
            }
            copyPlacement(grandchild, grandchildClone);
            if (const auto* original = dynamic_cast<const Sprite*>(grandchild)) {
                grandchildClone->setFlippedX(original->isFlippedX());
            }
            childClone->addChild(grandchildClone);
        }
    }
    return clone;
}

std::string GameOther::getPlatformPlist(const std::string& name) { return name + "_android" + ".plist"; }

// The prefix counts only by its length and its letters are not compared: with prefix "blush", both
// "blush12" and "brush12" give 12.
int GameOther::getStrNumber(const std::string& text, const std::string& prefix)
{
    // A text shorter than its prefix ("lipstick" for "lipstickshua") reads as 0 instead of past its end.
    if (text.size() < prefix.size()) {
        return 0;
    }
    return static_cast<int>(std::strtol(text.c_str() + prefix.size(), nullptr, 10));
}

float GameOther::getRandom(int min, int max)
{
    // With min 2 and max 5, a unit value of 0.5 gives 3.5; the result is not rounded.
    return engine::randomUnit() * static_cast<float>(max - min) + static_cast<float>(min);
}
