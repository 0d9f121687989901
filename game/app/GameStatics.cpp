/*
 * Assigns the start values one by one, so a new static carries over between games until it gets a
 * line here.
 */
#include "game/app/GameStatics.h"

#include "game/core/GameData.h"
#include "game/core/GameSoundManager.h"
#include "game/effects/GameBGLayer.h"
#include "game/framework/DropMediator.h"
#include "game/framework/FaceKeepingRoom.h"
#include "game/framework/GameOther.h"
#include "game/framework/MenuCoveredRoom.h"
#include "game/framework/RoomHostHooks.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartScene.h"

void resetGameStatics()
{
    GameSoundManager::refreshInstance();
    // Deletes the instance, so pointers from an earlier getInstance() must not be used afterwards.
    GameData::refreshInstance();
    StartScene::isSound = true;
    StartScene::_isNoStart = false;
    GameScene::_houseIndex = HOUSE_NONE;
    GameScene::menuOffY = 0;
    GameScene::isrefresh = false;
    GameBGLayer::_houseIndex = 0;
    GameOther::isMenuTouch = true;
    DropMediator::_curListType = 0;
    // Only the pointers are cleared; the rooms are not deleted here.
    MenuCoveredRoom::current = nullptr;
    FaceKeepingRoom::current = nullptr;
    RoomHostHooks::reset();
}
