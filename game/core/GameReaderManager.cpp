/*
 * Turns a scene file laid out for a fixed design frame into a node tree fitted to the real window.
 * The tree is loaded through GameReader, scaled, then placed, in that order, because the placement
 * sums read the scale back from the root. Two lookups find a direct child by name and tolerate a
 * null parent.
 */
#include "game/core/GameReaderManager.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/core/DesignFrame.h"
#include "game/core/GameReader.h"

#include <cstring>

using engine::Node;

namespace {

void applyScaleMode(Node* root, int scaleMode)
{
    switch (scaleMode) {
    case 0:
        root->setScale(DesignFrame::getSmallScale());
        break;
    case 1:
        root->setScale(DesignFrame::getBigScale());
        break;
    case 2:
        root->setScale(DesignFrame::getWidthScale());
        break;
    case 3:
        root->setScale(DesignFrame::getHeightScale());
        break;
    case 4:
        root->setScale(DesignFrame::getWidthScale(), DesignFrame::getHeightScale());
        break;
    default:
        break;
    }
}

void applyPlacement(Node* root, const char* placement)
{
    const engine::Size window = engine::SceneManager::getInstance().getWinSize();
    const float sx = root->getScaleX();
    const float sy = root->getScaleY();
    const auto is = [placement](const char* name) { return std::strcmp(placement, name) == 0; };
    if (is("center")) {
        root->setAnchorPoint({ 0.5f, 0.5f });
        root->setPosition(window.width / 2, window.height / 2);
    } else if (is("bottom")) {
        root->setAnchorPoint({ 0.5f, 0.5f });
        // The centre anchor sits half the scaled height up, so the frame's lower edge rests on the
        // window's: with sy 1.5 that is 1.5 * 1024 / 2 = 768.
        root->setPosition(window.width / 2, sy * DesignFrame::kHeight / 2);
    } else if (is("bottom_left")) {
        root->setPosition(0, 0);
    } else if (is("bottom_right")) {
        // Negative when the scaled frame is wider than the window: 768 - 1.25 * 768 = -192, which
        // keeps the right edges level.
        root->setPosition(window.width - sx * DesignFrame::kWidth, 0);
    } else if (is("right_center")) {
        root->setPosition(window.width - sx * DesignFrame::kWidth, (window.height - sy * DesignFrame::kHeight) / 2);
    } else if (is("left_center")) {
        root->setPosition(0, (window.height - sy * DesignFrame::kHeight) / 2);
    }
}

} // namespace

Node* GameReaderManager::getNodeReaderFile(const char* fileName, const char* placement, int scaleMode)
{
    // A std::string cannot be built from null, so a null name becomes an empty one.
    Node* root = GameReader::getNodeFile(fileName ? fileName : "");
    if (!root) {
        return nullptr;
    }
    applyScaleMode(root, scaleMode);
    applyPlacement(root, placement ? placement : "");
    return root;
}

Node* GameReaderManager::getNodeFromParent(Node* parent, const std::string& name)
{
    return parent ? parent->getChildByName(name) : nullptr;
}

engine::Sprite* GameReaderManager::getSpriteFromParent(Node* parent, const std::string& name)
{
    return dynamic_cast<engine::Sprite*>(getNodeFromParent(parent, name));
}
