/*
 * Loads a scene tree, scales it to the window and then places it, in that order, because placement
 * reads the scale back from the root. The lookup helpers pass null through, so calls can be
 * chained without checks in between.
 */
#include "game/app/GameReaderManager.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameReader.h"
#include "game/framework/GameOther.h"

#include <cstring>

using engine::Node;

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

void applyScaleMode(Node* root, int scaleMode)
{
    switch (scaleMode) {
    case 0:
        root->setScale(GameOther::getWindowSmallScale());
        break;
    case 1:
        root->setScale(GameOther::getWindowBigScale());
        break;
    case 2:
        root->setScale(GameOther::getWindwoWidthScale());
        break;
    case 3:
        root->setScale(GameOther::getWindwoHeightScale());
        break;
    case 4:
        root->setScale(GameOther::getWindwoWidthScale(), GameOther::getWindwoHeightScale());
        break;
    default:
        break;
    }
}

void applyPlacement(Node* root, const char* placement)
{
    const engine::Size window = engine::SceneManager::getInstance().getWinSize();
    // Both factors are needed, since mode 4 scales the axes differently.
    const float sx = root->getScaleX();
    const float sy = root->getScaleY();
    const auto is = [placement](const char* name) { return std::strcmp(placement, name) == 0; };
    if (is("center")) {
        root->setAnchorPoint({ 0.5f, 0.5f });
        root->setPosition(window.width / 2, window.height / 2);
    } else if (is("bottom")) {
        root->setAnchorPoint({ 0.5f, 0.5f });
        // Half the scaled design height puts the frame's lower edge on the window's: at scale 2
        // the centre sits at 1024.
        root->setPosition(window.width / 2, sy * kDesignHeight / 2);
    } else if (is("bottom_left")) {
        root->setPosition(0, 0);
    } else if (is("bottom_right")) {
        // At scale 2 the frame is 1536 wide, so a window of 1600 puts the root at x = 64. The
        // anchor stays as loaded here.
        root->setPosition(window.width - sx * kDesignWidth, 0);
    } else if (is("right_center")) {
        root->setPosition(window.width - sx * kDesignWidth, (window.height - sy * kDesignHeight) / 2);
    } else if (is("left_center")) {
        root->setPosition(0, (window.height - sy * kDesignHeight) / 2);
    }
}

} // namespace

Node* GameReaderManager::getNodeReaderFile(const char* fileName, const char* placement, int scaleMode)
{
    // Null becomes an empty name, because a std::string must not be built from a null pointer. The
    // placement below gets the same treatment for strcmp.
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
    // The cast turns null into null, so a missing parent, a missing child and a child of another
    // type look the same to the caller.
    return dynamic_cast<engine::Sprite*>(getNodeFromParent(parent, name));
}
