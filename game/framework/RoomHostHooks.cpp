#include "game/framework/RoomHostHooks.h"

RoomHostHooks::MenuButton RoomHostHooks::menuButton;
std::function<RoomHostHooks::RoomMenu()> RoomHostHooks::roomMenu;
std::function<int()> RoomHostHooks::houseIndex;

bool RoomHostHooks::offerToMenu(
    MenuLayer* menu, engine::Touch* touch, bool closeFirst, bool showPrevious, bool showNext)
{
    return menuButton && menuButton(menu, touch, closeFirst, showPrevious, showNext);
}

RoomHostHooks::RoomMenu RoomHostHooks::getRoomMenu() { return roomMenu ? roomMenu() : RoomMenu {}; }

int RoomHostHooks::getHouseIndex() { return houseIndex ? houseIndex() : 0; }

void RoomHostHooks::reset()
{
    menuButton = nullptr;
    roomMenu = nullptr;
    houseIndex = nullptr;
}
