/*
 * Forwards each ad or alert request to a static Java method through one helper, and handles the
 * call that comes back once a banner is up by shifting the menu.
 */
#include "game/app/ADManager.h"

#include "engine/base/Log.h"
#include "engine/java/JavaBridge.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuLayer.h"

namespace {

// The banner's height on the 1024-point design frame.
constexpr float kBannerDesignHeight = 120;
constexpr float kDesignHeight = 1024;

void callJavaHelper(const char* method)
{
    engine::JavaBridge::getInstance().callStaticVoidMethod(
        engine::JavaBridge::kHelperClassName, method, engine::JavaBridge::kVoidSignature);
}

} // namespace

void ADManager::showBanner() { callJavaHelper("showAdmobJNI"); }
void ADManager::hideBanner() { callJavaHelper("hideAdmobJNI"); }
void ADManager::showCBInterstial() { callJavaHelper("showChartBoostJNI"); }
void ADManager::showAmobInterstial() { callJavaHelper("showAdmobInterstitialAdJNI"); }
void ADManager::showAlert() { callJavaHelper("showMessage"); }

void ADManager::bannerCallBack()
{
    // Negative, so the menu moves down: a window 2048 high gives 2048 x -120 / 1024 = -240.
    const float offset = engine::SceneManager::getInstance().getWinSize().height * -kBannerDesignHeight / kDesignHeight;
    // Both a missing scene and a scene without a menu end up as null and take the else branch.
    MenuLayer* menu = GameScene::gameScene ? GameScene::gameScene->getMenuLayer() : nullptr;
    if (menu) {
        menu->setPositionY(offset);
        engine::log("callback if");
    } else {
        engine::log("callback else");
    }
    // Stored on both branches, so the offset is not lost when no menu exists yet.
    GameScene::menuOffY = offset;
}
