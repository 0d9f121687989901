/*
 * Maps a room number to its controller and to the scene files needed to build it, so that callers
 * such as the start screen can fetch a room's pictures ahead without including its classes.
 */
#include "game/scenes/RoomFactory.h"

#include "game/effects/GameBGLayer.h"
#include "game/framework/ButtonMediator.h"
#include "game/rooms/DressUpMediator.h"
#include "game/rooms/PrintScreen.h"
#include "game/rooms/ShowMediator.h"
#include "game/rooms/makeup/MakeUpMediator.h"
#include "game/rooms/spa/MaskMediator.h"
#include "game/scenes/GameMain.h"

ButtonMediator* RoomFactory::createController(houseType room, bool refresh)
{
    switch (room) {
    case HOUSE_MASK:
        return MaskMediator::create(refresh);
    case HOUSE_MAKEUP:
        return MakeUpMediator::create(refresh);
    case HOUSE_DRESSUP:
        return DressUpMediator::create();
    case HOUSE_SHOW:
        return ShowMediator::create();
    default:
        return nullptr;
    }
}

engine::Node* RoomFactory::createPhotoLayer() { return PrintScreen::create(); }

std::vector<const char*> RoomFactory::sceneFilesOf(houseType room)
{
    std::vector<const char*> files;
    // The backdrop and main scene files come first and either may be null, which is dropped here,
    // so callers can use every entry unchecked. The makeup room thus gives up to four files, the
    // show room at most two.
    for (const char* file : { GameBGLayer::sceneFileOf(room), GameMain::sceneFileOf(room) }) {
        if (file) {
            files.push_back(file);
        }
    }
    switch (room) {
    case HOUSE_MASK:
        files.push_back(MaskMediator::kToolBarFile);
        break;
    case HOUSE_MAKEUP:
        files.insert(files.end(), { MakeUpMediator::kToolBarFile, MakeUpMediator::kListPanelFile });
        break;
    case HOUSE_DRESSUP:
        files.insert(files.end(), { DressUpMediator::kBarFile, DressUpMediator::kPanelFile });
        break;
    default:
        break;
    }
    return files;
}
