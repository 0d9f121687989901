#include "game/scenes/RoomFactory.h"

#include "game/framework/ButtonMediator.h"
#include "game/rooms/MaskMediator.h"

ButtonMediator* RoomFactory::createController(houseType room, bool refresh)
{
    switch (room) {
    case HOUSE_MASK:
        return MaskMediator::create(refresh);
    case HOUSE_MAKEUP:
    case HOUSE_DRESSUP:
    case HOUSE_SHOW:
        return ButtonMediator::create();
    default:
        return nullptr;
    }
}

engine::Node* RoomFactory::createPhotoLayer() { return nullptr; }
