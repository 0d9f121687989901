/*
 * Turns the report of a shown banner into a menu offset, applied at once to a live menu and stored
 * in either case.
 */
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/core/ADManager.h"
#include "game/core/DesignFrame.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuLayer.h"

namespace {

// The banner's height on the design frame.
constexpr float kBannerDesignHeight = 120;

} // namespace

void ADManager::bannerCallBack()
{
    // Negative moves the menu down: a window 2048 high gives 2048 * -120 / 1024 = -240.
    const float offset
        = engine::SceneManager::getInstance().getWinSize().height * -kBannerDesignHeight / DesignFrame::kHeight;
    MenuLayer* menu = GameScene::gameScene ? GameScene::gameScene->getMenuLayer() : nullptr;
    if (menu) {
        menu->setPositionY(offset);
        engine::log("callback if");
    } else {
        engine::log("callback else");
    }
    GameScene::menuOffY = offset;
}
