#include "game/scenes/RoomFactory.h"

#include "game/framework/ButtonMediator.h"
#include "game/rooms/DressUpMediator.h"
#include "game/rooms/MakeUpMediator.h"
#include "game/rooms/MaskMediator.h"
#include "game/rooms/PrintScreen.h"
#include "game/rooms/ShowMediator.h"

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
