/*
 * Builds the title screen in init and then lets events drive it. The title timeline reports named
 * frames to onFrameEvent, which starts the girls' blinking and, at the right moment, raises the
 * start button. A tap on the button turns it and replaces the scene with the mask room. The item
 * pictures come from one name list that both prefetchPictures and loadResource use, so decoding
 * begun earlier covers what init later puts in the cache.
 */
#include "game/scenes/StartScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/SceneReader.h"
#include "game/core/ADManager.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/RoomFactory.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kTitleFile = "start.csb";
constexpr const char* kBackdropFile = "bg_start.csb";
constexpr const char* kStartButtonPicture = "brivane/start/button_start.png";
constexpr int kTitleLastFrame = 55;
constexpr float kTitleSwingSeconds = 0.8f;
constexpr float kTitleSwing = -40;
constexpr float kButtonRiseSeconds = 0.3f;
constexpr float kButtonTurnSeconds = 0.5f;
constexpr float kButtonWaitSeconds = 0.3f;
constexpr float kEyesClosedSeconds = 0.1f;
constexpr int kOpenEyesMinSeconds = 2;
constexpr int kOpenEyesMaxSeconds = 6;
// The second "rightgirl_e" of the timeline is the one that brings the start button up.
constexpr int kButtonGirlEvent = 2;
// With the 21 patterns below this makes 168 item pictures. Raising it needs pictures with the
// higher numbers, or the extra names just count as missing.
constexpr int kPreloadVariants = 8;

constexpr const char* kPreloadSounds[] = { "mianmo.mp3", "tiedongxi.mp3", "liftbutton.mp3", "penshui.mp3",
    "buttonclothes.mp3", "buttonup.mp3", "takephotos.mp3", "buttonup.mp3", "jianzi.mp3", "fenpu.wav", "jump.mp3" };

// Folder and name pattern (one %d for the variant number 1 to 8) of every preloaded item picture.
constexpr const char* kPreloadPictures[][2] = {
    { "brivane/makeup/", "hair/hair%d_makeup.png" },
    { "brivane/makeup/", "hair/hairbutton/_hair%d.png" },
    { "brivane/makeup/", "eye/eye%d.png" },
    { "brivane/makeup/", "eye/eyebox/eye_box%d.png" },
    { "brivane/makeup/", "necklace/necklace%d_makeup.png" },
    { "brivane/makeup/", "necklace/necklacebutton/_necklace%d.png" },
    { "brivane/makeup/", "earring/earring%d_makeup.png" },
    { "brivane/makeup/", "earring/earringbutton/_earring%d.png" },
    { "brivane/dressup/", "dress_dress/dress%d_dressup.png" },
    { "brivane/dressup/", "dress_dress/dressbutton/_dress%d_dressup.png" },
    { "brivane/dressup/", "earring_dress/earring%d_dressup.png" },
    { "brivane/dressup/", "hair_dress/hair%d_dressup.png" },
    { "brivane/dressup/", "necklace_dress/necklace%d_dressup.png" },
    { "brivane/dressup/", "kuzi_dress/kuzi%d_dressup.png" },
    { "brivane/dressup/", "kuzi_dress/kuzibutton/_kuzi%d_dressup.png" },
    { "brivane/dressup/", "shangyi_dress/shangyi%d_dressup.png" },
    { "brivane/dressup/", "shangyi_dress/shangyibutton/_shangyi%d_dressup.png" },
    { "brivane/dressup/", "shoes_dress/shoes%d_dressup.png" },
    { "brivane/dressup/", "shoes_dress/shoesbutton/_shose%d_dressup.png" },
    { "brivane/dressup/", "shouchi_dress/shouchi%d_dressup.png" },
    { "brivane/dressup/", "shouchi_dress/shouchibutton/_shouchi%d_dressup.png" },
};

std::string pictureName(const char* folder, const char* pattern, int variant)
{
    char name[128];
    // The pattern must hold exactly one %d, as the variant is the only argument. Only the part
    // after the folder has to fit the buffer; a longer name would be cut off, not written past the
    // end.
    std::snprintf(name, sizeof name, pattern, variant);
    return std::string(folder) + name;
}

// Every variant of each pattern in turn: the order of the preload.
std::vector<std::string> preloadedPictureNames()
{
    std::vector<std::string> names;
    // The variant is the outer loop, so the first 21 names are number 1 of every pattern, the next
    // 21 number 2, and so on.
    for (int variant = 1; variant <= kPreloadVariants; ++variant) {
        for (const auto& [folder, pattern] : kPreloadPictures) {
            names.push_back(pictureName(folder, pattern, variant));
        }
    }
    return names;
}

} // namespace

bool StartScene::_isNoStart = false;
bool StartScene::isSound = true;

engine::Scene* StartScene::scene(bool notFirstStart)
{
    // Set before create, because init reads it to decide on the banner.
    _isNoStart = notFirstStart;
    engine::Scene* scene = engine::Scene::create();
    if (StartScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

StartScene* StartScene::create()
{
    auto* layer = new StartScene();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool StartScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    GameSoundManager::getInstance()->playBgSound("start.mp3");

    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->onTouchBegan
        = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    auto& dispatcher = engine::EventDispatcher::getInstance();
    dispatcher.addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    keyListener_ = engine::EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    dispatcher.addEventListenerWithSceneGraphPriority(keyListener_.get(), this);

    if (engine::Node* background = GameReaderManager::getNodeReaderFile(kBackdropFile, "center", 4)) {
        addChild(background);
    }
    title_ = GameReaderManager::getNodeReaderFile(kTitleFile, "center", 0);
    if (title_) {
        addChild(title_);
        if (engine::Node* caption = GameReaderManager::getNodeFromParent(title_, "biaoti_start")) {
            // Moves the caption down 40 and up 40 again, 1.6 s a round. The two relative moves
            // cancel out, so the caption does not drift however long the screen stays up.
            auto* swing = engine::MoveBy::create(kTitleSwingSeconds, { 0, kTitleSwing });
            auto* back = engine::MoveBy::create(kTitleSwingSeconds, { 0, -kTitleSwing });
            caption->runAction(engine::RepeatForever::create(engine::Sequence::create(swing, back)));
        }
    }

    startButton_ = engine::Sprite::create(kStartButtonPicture);
    if (startButton_) {
        const engine::Size window = engine::SceneManager::getInstance().getWinSize();
        startButton_->setAnchorPoint({ 0.5f, 0.5f });
        // The scale is set before the position, because the bounding box used there includes it.
        // With a scaled height of 120 the centre goes to -60, which puts the button's top edge
        // exactly on the bottom of the window.
        startButton_->setScale(title_ ? title_->getScale() : GameOther::getWindowSmallScale());
        // Waits just below the bottom edge until the animation brings it up.
        startButton_->setPosition(window.width / 2, -startButton_->getBoundingBox().size.height / 2);
        addChild(startButton_);
    }

    engine::Timeline* timeline = title_ ? engine::SceneReader::createTimeline(kTitleFile) : nullptr;
    if (timeline) {
        title_->runAction(timeline);
        // Plays once, without looping; a loop would send the frame events again.
        timeline->gotoFrameAndPlay(0, kTitleLastFrame, false);
        timeline->setFrameEventCallback([this](const engine::FrameEvent& event) { onFrameEvent(event); });
    } else {
        // Only the title animation brings the button up; without it the button comes up at once, to where the
        // animation would have left it, or the game could never be started.
        raiseStartButton();
    }

    for (const char* sound : kPreloadSounds) {
        engine::AudioEngine::getInstance().preloadEffect(sound);
    }
    loadResource();
    if (_isNoStart) {
        ADManager::hideBanner();
    }
    return true;
}

void StartScene::prefetchPictures()
{
    engine::SceneReader::prefetchPictures(kBackdropFile);
    engine::SceneReader::prefetchPictures(kTitleFile);
    // The same list that loadResource walks, plus the start button, 169 names in all. Being
    // static, this can run before any start screen exists.
    std::vector<std::string> pictures = preloadedPictureNames();
    pictures.push_back(kStartButtonPicture);
    engine::TextureCache::getInstance().prefetch(pictures);
}

void StartScene::loadResource()
{
    // Many item pictures belong to rooms whose assets may not be built; those are skipped without a line each.
    auto& files = engine::FileUtils::getInstance();
    auto& cache = engine::TextureCache::getInstance();
    const std::vector<std::string> names = preloadedPictureNames();
    int missing = 0;
    for (const std::string& name : names) {
        // The existence test comes first and short-circuits, so addImage is not asked for absent
        // files. A file that is there but cannot be loaded counts as missing too, and init carries
        // on either way.
        if (!files.isFileExist(name) || !cache.addImage(name)) {
            ++missing;
        }
    }
    if (missing > 0) {
        engine::warn("START: %d of %zu item pictures not preloaded", missing, names.size());
    }
}

void StartScene::onEnter()
{
    // Reset before the base class enters, so the girl events of this showing count from zero and
    // the button can be tapped again.
    girlEventCount_ = 0;
    startEnabled_ = true;
    Layer::onEnter();
}

void StartScene::onExit()
{
    girlEventCount_ = 0;
    Layer::onExit();
}

// The touch has to be claimed here, or the one-by-one listener would get no onTouchEnded for it.
bool StartScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void StartScene::onTouchMoved(engine::Touch*, engine::Event*) { }

void StartScene::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    // Only the point where the finger lifts counts, not where it went down. startEnabled_ drops
    // further taps while the button is turning, which would otherwise queue a second scene change.
    if (!startButton_ || !startEnabled_ || !GameOther::getIsClickNode(startButton_, touch->getLocation())) {
        return;
    }
    startEnabled_ = false;
    // The spa room is built as the button stops turning; its pictures are decoded meanwhile.
    for (const char* file : RoomFactory::sceneFilesOf(HOUSE_MASK)) {
        engine::SceneReader::prefetchPictures(file);
    }
    // The 0.5 s turn and the 0.3 s wait make up the 0.8 s before the room opens. A full 360
    // degrees leaves the button upright.
    startButton_->runAction(engine::Sequence::create(engine::RotateBy::create(kButtonTurnSeconds, 360),
        engine::DelayTime::create(kButtonWaitSeconds), engine::CallFunc::create([this] { openSpaRoom(); })));
}

void StartScene::openSpaRoom()
{
    engine::SceneManager::getInstance().replaceScene(GameScene::scene(HOUSE_MASK, false));
}

void StartScene::onKeyReleased(engine::KeyCode code, engine::Event*)
{
    if (code == engine::KeyCode::Back) {
        ADManager::showAlert();
    }
}

void StartScene::onFrameEvent(const engine::FrameEvent& event)
{
    engine::log("str is %s", event.name.c_str());
    // Events come from a timeline that runs on title_, so title_ exists here. A title without the
    // named eyes just has no blinking for that girl.
    const auto blink = [this](const char* name) {
        if (engine::Node* eyes = GameReaderManager::getNodeFromParent(title_, name)) {
            zhayan(eyes, 0);
        }
    };
    if (event.name == "upgirl_e") {
        blink("biyan_girl1_start");
    } else if (event.name == "leftgirl_e") {
        blink("biyan_girl2_start");
    } else if (event.name == "rightgirl_e") {
        engine::log("rightGilr");
        // The first event only counts, the second starts the blink and raises the button, and a
        // third would be ignored. Comparing for equality keeps a later event from starting a
        // second blink chain on the same eyes.
        if (++girlEventCount_ != kButtonGirlEvent) {
            return;
        }
        blink("biyan_girl3_start");
        raiseStartButton();
    }
}

void StartScene::raiseStartButton()
{
    if (startButton_) {
        // With a scaled height of 120 the centre stops at 80, so the bottom edge is 20 above the
        // window's edge and the whole button shows. The x position is kept.
        const float risen = startButton_->getBoundingBox().size.height * 2 / 3;
        startButton_->runAction(engine::EaseBounceOut::create(
            engine::MoveTo::create(kButtonRiseSeconds, { startButton_->getPositionX(), risen })));
    }
}

void StartScene::zhayan(engine::Node* node, int)
{
    // The node is the closed-eye picture, so hiding it opens the eyes. A draw of 4 gives 4 s open
    // and 0.1 s closed. The sequence ends in a callback instead of repeating for ever, because a
    // repeat would keep the same draw.
    const float openSeconds = GameOther::getRandom(kOpenEyesMinSeconds, kOpenEyesMaxSeconds);
    node->runAction(engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(openSeconds),
        engine::Show::create(), engine::DelayTime::create(kEyesClosedSeconds),
        engine::CallFuncN::create([this](engine::Node* eyes) { zhayanEnd(eyes); })));
}

// Closes the loop: each finished blink starts the next with a new random time, for as long as the
// node runs its actions.
void StartScene::zhayanEnd(engine::Node* node) { zhayan(node, 0); }
