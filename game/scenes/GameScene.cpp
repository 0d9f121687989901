#include "game/scenes/GameScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/WindowScale.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/SceneReader.h"
#include "game/core/ADManager.h"
#include "game/core/GameSoundManager.h"
#include "game/effects/GameBGLayer.h"
#include "game/effects/GameEffectLayer.h"
#include "game/framework/ButtonMediator.h"
#include "game/framework/FaceKeepingRoom.h"
#include "game/framework/GameOther.h"
#include "game/framework/RoomHostHooks.h"
#include "game/rooms/PrintScreen.h"
#include "game/scenes/GameMain.h"
#include "game/scenes/MenuLayer.h"
#include "game/scenes/RoomFactory.h"

#include <algorithm>

namespace {

constexpr float kAdDelaySeconds = 1.0f;
constexpr float kLoadingSeconds = 0.2f;
constexpr const char* kLoadingPicture = "loading.png";
constexpr const char* kDelayUpdateKey = "delayUpdate";
constexpr const char* kReplaceUpdateKey = "replaceUpdate";

struct RoomPlan {
    houseType room;
    const char* music;
    int pages;
    /// A Chartboost interstitial follows the banner.
    bool interstitial;
    bool showPrevious;
    bool showNext;
};

// Rows are found by room, so their order does not matter. A room without a row gets no music, no
// controller and no ads.
constexpr RoomPlan kRoomPlans[] = {
    { HOUSE_MAKEUP, "game.mp3", 10, false, true, true },
    { HOUSE_MASK, "game.mp3", 5, true, false, true },
    { HOUSE_DRESSUP, "game.mp3", 1, false, true, true },
    { HOUSE_SHOW, "show.mp3", 1, true, false, false },
};

const RoomPlan* planOf(houseType room)
{
    const auto* plan = std::find_if(
        std::begin(kRoomPlans), std::end(kRoomPlans), [room](const RoomPlan& entry) { return entry.room == room; });
    return plan == std::end(kRoomPlans) ? nullptr : plan;
}

// The tool framework reaches the menu and the room number through these hooks; they look at the live
// host each time, so a touch that arrives when there is none finds no menu.
void connectRoomHostHooks()
{
    RoomHostHooks::menuButton
        = [](MenuLayer* menu, engine::Touch* touch, bool closeFirst, bool showPrevious, bool showNext) {
              return menu && menu->menuButton(touch, closeFirst, showPrevious, showNext);
          };
    RoomHostHooks::roomMenu = [] {
        const GameScene* host = GameScene::gameScene;
        return host ? RoomHostHooks::RoomMenu { host->getMenuLayer(), host->getShowPrevious(), host->getShowNext() }
                    : RoomHostHooks::RoomMenu {};
    };
    RoomHostHooks::houseIndex = [] { return int(GameScene::_houseIndex); };
    RoomHostHooks::roomHostNodes = [] {
        GameScene* host = GameScene::gameScene;
        return host ? RoomHostHooks::RoomHostNodes { host, host->getMenuLayer() } : RoomHostHooks::RoomHostNodes {};
    };
    RoomHostHooks::girlEyes = [](bool closed) {
        if (GameMain* girl = GameMain::gameMainInstance) {
            closed ? girl->RenwuBiyan() : girl->Renwuzhengyan();
        }
    };
}

} // namespace

GameScene* GameScene::gameScene = nullptr;
houseType GameScene::_houseIndex = HOUSE_NONE;
float GameScene::menuOffY = 0;
bool GameScene::isrefresh = false;

engine::Scene* GameScene::scene(houseType room, bool refresh)
{
    // Both values must be set before create(), because the host builds its room from them while it
    // initialises. If the host cannot be made, the returned scene is empty.
    _houseIndex = room;
    isrefresh = refresh;
    engine::Scene* scene = engine::Scene::create();
    if (GameScene* host = create()) {
        scene->addChild(host);
    }
    return scene;
}

GameScene* GameScene::create()
{
    auto* host = new GameScene();
    return engine::autoreleaseIfInitialised(host, host->init());
}

GameScene::~GameScene()
{
    // Another host may already have taken the pointer over, and then it must stay.
    if (gameScene == this) {
        gameScene = nullptr;
    }
}

bool GameScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    // The hooks are connected before the room is built, so that its controller finds them set.
    connectRoomHostHooks();
    engine::log("start initRoom");
    initRoomContent();
    // The first switch shows the loading picture at once; decoded meanwhile, it is ready by then.
    engine::TextureCache::getInstance().prefetch({ kLoadingPicture });
    engine::log("initEnd");
    return true;
}

void GameScene::initRoomContent()
{
    // No list is open in a room that is just starting; the last room's would otherwise steer how this one
    // dresses the girl on entry.
    DropMediator::_curListType = 0;
    bgLayer_ = GameBGLayer::create(_houseIndex);
    if (bgLayer_) {
        addChild(bgLayer_, 0, kBackdropTag);
    }
    GameMain* character = GameMain::create();
    if (character) {
        addChild(character, 0, kCharacterTag);
    }

    ButtonMediator* controller = nullptr;
    const RoomPlan* plan = planOf(_houseIndex);
    if (plan) {
        // The music starts even when the controller cannot be made.
        GameSoundManager::getInstance()->playBgSound(plan->music);
        controller = RoomFactory::createController(_houseIndex, isrefresh);
        if (controller) {
            controller->setPageMaxNum(plan->pages);
            controller->setTag(kControllerTag);
            // The controller works on the root of the girl's scene file, not on the layer around
            // it, and gets null when there is no girl.
            controller->setPlayerNode(character ? character->getCharacterNode() : nullptr);
        }
        const bool interstitial = plan->interstitial;
        // The action belongs to the host and not to the room's layers, so removing those does not
        // stop it. The flag is copied because the function has returned long before it is read.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kAdDelaySeconds), engine::CallFunc::create([interstitial] {
                ADManager::showBanner();
                if (interstitial) {
                    ADManager::showCBInterstial();
                }
            })));
    }
    // A room without a plan shows both the previous and the next button.
    createMenuLayer(plan ? plan->showPrevious : true, plan ? plan->showNext : true);

    // After a switch the old effect layer has been removed with its room, so the pointer to it
    // must be dropped before getInstance is asked for the new room's layer.
    GameEffectLayer::_s_instance = nullptr;
    addChild(GameEffectLayer::getInstance(), kParticleZOrder, kParticleTag);
    if (controller) {
        // The controller is added last, when the player node, the menu and the effect layer are in
        // place, because it may use them on entering; the show room dresses the girl at that
        // moment.
        addChild(controller);
    }
    // While a new host builds its first room this still holds the previous host or null, so the
    // menu hook does not find the new one yet. During a switch it already points here.
    gameScene = this;
}

void GameScene::createMenuLayer(bool showPrevious, bool showNext)
{
    showPrevious_ = showPrevious;
    showNext_ = showNext;
    menuLayer_ = MenuLayer::create();
    if (menuLayer_) {
        addChild(menuLayer_, kMenuZOrder, kMenuTag);
        // There is no touch behind this first call; it hands the new menu its two button flags.
        menuLayer_->menuButton(nullptr, false, showPrevious, showNext);
    }
}

void GameScene::setLoading(engine::Node* parent, houseType room, float delay)
{
    GameScene* host = gameScene;
    // Without a live host the call does nothing, and the room number stays as it was.
    if (!host) {
        return;
    }
    // The face must be taken while the makeup room is still whole.
    if (room == HOUSE_DRESSUP && FaceKeepingRoom::current) {
        FaceKeepingRoom::current->decodePrintScreenFace();
    }
    GameOther::isMenuTouch = false;
    host->schedule([host](float dt) { host->delayUpdate(dt); }, delay, kDelayUpdateKey);
    // From here on the number names the next room although the old one is still on screen: with a
    // delay of 0.5 the swap comes after about 0.7 s. Code that reads it in between sees the new
    // room, so a tap in the show room no longer turns the girl.
    _houseIndex = room;
    host->loadingParent_ = parent;
}

void GameScene::delayUpdate(float)
{
    setMenuButtonVisiable(false);
    unschedule(kDelayUpdateKey);
    ADManager::hideBanner();
    if (loadingParent_) {
        if (engine::Sprite* loading = engine::Sprite::create(kLoadingPicture)) {
            const engine::Size window = engine::SceneManager::getInstance().getWinSize();
            loading->setName("setloading");
            loading->setPosition(window.width / 2, window.height / 2);
            loadingParent_->addChild(loading);
            loading->setScale(GameOther::getWindowBigScale());
            loading->runAction(
                engine::Sequence::create(engine::DelayTime::create(kLoadingSeconds), engine::RemoveSelf::create()));
        }
    }
    // The next room's pictures are decoded while the loading picture is up, so building it only takes them.
    for (const char* file : RoomFactory::sceneFilesOf(_houseIndex)) {
        engine::SceneReader::prefetchPictures(file);
    }
    if (_houseIndex == HOUSE_SHOW) {
        // The show room ends in its photo; the room's entry takes the photo layer's pictures too.
        engine::TextureCache::getInstance().prefetch(PrintScreen::getPictureFiles());
    }
    schedule([this](float dt) { replaceUpdate(dt); }, kLoadingSeconds, kReplaceUpdateKey);
}

void GameScene::replaceUpdate(float)
{
    // This timer repeats too; left running, it would rebuild the room every 0.2 s.
    unschedule(kReplaceUpdateKey);
    replaceLayer();
}

void GameScene::replaceLayer()
{
    GameSoundManager::getInstance()->stopAllEffect();
    // Leaving the makeup room for the dress-up room, its controller goes before the backdrop.
    const bool controllerFirst = _houseIndex == HOUSE_DRESSUP && FaceKeepingRoom::current;
    const int order[] = { controllerFirst ? kControllerTag : kBackdropTag,
        controllerFirst ? kBackdropTag : kControllerTag, kCharacterTag, kMenuTag, kParticleTag };
    for (const int tag : order) {
        removeChildByTag(tag);
    }
    bgLayer_ = nullptr;
    menuLayer_ = nullptr;
    initRoomContent();
    // This frame, behind the loading picture, may be long: the new room's window-scale copies are all made in it, so
    // the frames after it are blits rather than a few frames of resampling and redrawing while the copies come.
    engine::allowEveryCopyNextFrame();
}

void GameScene::setMenuButtonVisiable(bool visible)
{
    // Without a live host or a menu the call does nothing. A menu hidden for a switch is not shown
    // again but replaced by the new room's.
    if (gameScene && gameScene->menuLayer_) {
        gameScene->menuLayer_->setVisible(visible);
    }
}

void GameScene::onEnter()
{
    // A layer can enter the scene more than once, and a second listener would bring up the alert
    // twice for one key.
    if (!keyListener_) {
        keyListener_ = engine::EventListenerKeyboard::create();
        keyListener_->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
            if (code == engine::KeyCode::Back) {
                ADManager::showAlert();
            }
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
    }
    Layer::onEnter();
}
