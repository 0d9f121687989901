/*
 * Shows the backdrop that belongs to a room number and claims touches on it. create stores the
 * number in a static first, because init takes no argument and reads it from there to pick the
 * scene file. An initialised layer publishes itself through gameBGLayer, and each entry into the
 * scene registers its touch listener.
 */
#include "game/effects/GameBGLayer.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "game/core/GameReaderManager.h"

namespace {

// The tag the backdrop's root carries under the layer.
constexpr int kBackdropRootTag = 1;
// Every backdrop covers the window: the big window scale.
constexpr int kCoverScale = 1;

} // namespace

const char* GameBGLayer::sceneFileOf(int houseIndex)
{
    switch (houseIndex) {
    case 1:
        return "bg_makeup.csb";
    case 2:
        return "bg_mask.csb";
    case 3:
    case 4:
        return "bg_dressup.csb";
    default:
        return nullptr;
    }
}

int GameBGLayer::_houseIndex = 0;
GameBGLayer* GameBGLayer::gameBGLayer = nullptr;

GameBGLayer* GameBGLayer::create(int houseIndex)
{
    _houseIndex = houseIndex;
    auto* layer = new GameBGLayer();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

GameBGLayer::~GameBGLayer()
{
    // A newer layer may already have replaced the pointer; clearing it without this test would
    // lose the newer one.
    if (gameBGLayer == this) {
        gameBGLayer = nullptr;
    }
}

bool GameBGLayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    if (const char* file = sceneFileOf(_houseIndex)) {
        // With no file for the number, or no tree from it, the layer stays empty but still counts
        // as initialised.
        if (engine::Node* root = GameReaderManager::getNodeReaderFile(file, "center", kCoverScale)) {
            addChild(root);
            root->setTag(kBackdropRootTag);
        }
    }
    gameBGLayer = this;
    return true;
}

bool GameBGLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void GameBGLayer::onEnter()
{
    // Made once and kept, so entering again reuses the same listener.
    if (!listener_) {
        listener_ = engine::EventListenerTouchOneByOne::create();
        listener_->onTouchBegan
            = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    }
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    Layer::onEnter();
}

void GameBGLayer::onExit()
{
    engine::log("BGLayer 74");
    Layer::onExit();
}
