/*
 * Forwards calls to functions installed in static slots, so that callers reach the menu and the
 * room host without including them. While a slot is empty, its call gives a default value or does
 * nothing; reset empties them all.
 */
#include "game/framework/RoomHostHooks.h"

RoomHostHooks::MenuButton RoomHostHooks::menuButton;
std::function<RoomHostHooks::RoomMenu()> RoomHostHooks::roomMenu;
std::function<int()> RoomHostHooks::houseIndex;
std::function<RoomHostHooks::RoomHostNodes()> RoomHostHooks::roomHostNodes;
std::function<void(bool closed)> RoomHostHooks::girlEyes;

bool RoomHostHooks::offerToMenu(
    MenuLayer* menu, engine::Touch* touch, bool closeFirst, bool showPrevious, bool showNext)
{
    // Without an installed function the answer is false, so the touch stays with the caller.
    return menuButton && menuButton(menu, touch, closeFirst, showPrevious, showNext);
}

RoomHostHooks::RoomMenu RoomHostHooks::getRoomMenu() { return roomMenu ? roomMenu() : RoomMenu {}; }

// The fallback 0 equals HOUSE_NONE.
int RoomHostHooks::getHouseIndex() { return houseIndex ? houseIndex() : 0; }

RoomHostHooks::RoomHostNodes RoomHostHooks::getRoomHostNodes()
{
    return roomHostNodes ? roomHostNodes() : RoomHostNodes {};
}

void RoomHostHooks::setGirlEyesClosed(bool closed)
{
    if (girlEyes) {
        girlEyes(closed);
    }
}

void RoomHostHooks::reset()
{
    menuButton = nullptr;
    roomMenu = nullptr;
    houseIndex = nullptr;
    roomHostNodes = nullptr;
    girlEyes = nullptr;
}
