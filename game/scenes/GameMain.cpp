/*
 * Loads the girl that belongs to the current room and shows or hides her closed-eye picture. The
 * room number picks a scene file and a scale mode, init() adds the loaded root as a child, and the
 * layer then makes itself reachable through gameMainInstance.
 */
#include "game/scenes/GameMain.h"

#include "game/core/GameReaderManager.h"
#include "game/scenes/GameScene.h"

namespace {

struct GirlFile {
    const char* file;
    int scaleMode;
};

// The spa and makeup girls fit the window; the dress-up and show girl covers it.
const GirlFile* girlFile(houseType room)
{
    static constexpr GirlFile kMask { "mask.csb", 0 };
    static constexpr GirlFile kMakeup { "makeup.csb", 0 };
    static constexpr GirlFile kDressup { "dressup.csb", 1 };
    switch (room) {
    case HOUSE_MASK:
        return &kMask;
    case HOUSE_MAKEUP:
        return &kMakeup;
    case HOUSE_DRESSUP:
    case HOUSE_SHOW:
        return &kDressup;
    default:
        return nullptr;
    }
}

} // namespace

GameMain* GameMain::gameMainInstance = nullptr;

const char* GameMain::sceneFileOf(houseType room)
{
    const GirlFile* girl = girlFile(room);
    return girl ? girl->file : nullptr;
}

GameMain* GameMain::create()
{
    auto* layer = new GameMain();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

GameMain::~GameMain()
{
    // Cleared only if it still points here, so a newer layer built before this one dies stays
    // reachable.
    if (gameMainInstance == this) {
        gameMainInstance = nullptr;
    }
}

bool GameMain::init()
{
    if (!Layer::init()) {
        return false;
    }
    // Kept as a copy, because GameScene::_houseIndex already names the next room while this layer
    // is still shown during a switch.
    houseType_ = GameScene::_houseIndex;
    if (const GirlFile* girl = girlFile(houseType_)) {
        characterNode_ = GameReaderManager::getNodeReaderFile(girl->file, "center", girl->scaleMode);
    }
    if (characterNode_) {
        // The show room finds its girl by this name.
        if (houseType_ == HOUSE_SHOW) {
            characterNode_->setName("grilNode");
        }
        addChild(characterNode_);
    }
    // Reached without a girl too: a room with no file, or a failed load, still gives a valid layer
    // with a null character node.
    gameMainInstance = this;
    return true;
}

void GameMain::Renwuzhengyan() { setEyesClosed(false); }

void GameMain::RenwuBiyan() { setEyesClosed(true); }

void GameMain::setEyesClosed(bool closed)
{
    if (engine::Node* eyes = GameReaderManager::getNodeFromParent(characterNode_, "biyan_mask")) {
        eyes->setVisible(closed);
    }
}
