#include "game/scenes/LogoMediator.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/scenes/StartScene.h"

#include <algorithm>

namespace {

// The splash is drawn for a 640 x 960 frame, unlike the game's 768 x 1024 scene files.
constexpr float kSplashWidth = 640;
constexpr float kSplashHeight = 960;
constexpr float kSplashSeconds = 1.5f;

} // namespace

LogoMediator* LogoMediator::create()
{
    auto* layer = new LogoMediator();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

engine::Scene* LogoMediator::scene()
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LogoMediator::create());
    return scene;
}

bool LogoMediator::init()
{
    if (!Layer::init()) {
        return false;
    }
    onRun();
    return true;
}

void LogoMediator::onRun()
{
    ADManager::hideBanner();
    const engine::Size window = engine::SceneManager::getInstance().getWinSize();
    if (engine::Sprite* splash = engine::Sprite::create("Default.png")) {
        splash->setPosition(window.width / 2, window.height / 2);
        addChild(splash);
        splash->setScale(std::max(window.width / kSplashWidth, window.height / kSplashHeight));
    }
    // The start screen loads its pictures on its first frame; decoded while the splash is up, that frame stays short.
    StartScene::prefetchPictures();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kSplashSeconds), engine::CallFunc::create([this] { endCallBack(); }), nullptr));
}

void LogoMediator::endCallBack() { engine::SceneManager::getInstance().replaceScene(StartScene::scene(false)); }
