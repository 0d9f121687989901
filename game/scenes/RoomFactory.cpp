#include "game/scenes/RoomFactory.h"

#include "game/framework/ButtonMediator.h"

ButtonMediator* RoomFactory::createController(houseType room, bool /*refresh*/)
{
    switch (room) {
    case HOUSE_MAKEUP:
    case HOUSE_MASK:
    case HOUSE_DRESSUP:
    case HOUSE_SHOW:
        return ButtonMediator::create();
    default:
        return nullptr;
    }
}

engine::Node* RoomFactory::createPhotoLayer() { return nullptr; }
