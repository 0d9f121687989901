/*
 * Defines the shared pointer to the live room, null at start.
 */
#include "game/framework/MenuCoveredRoom.h"

MenuCoveredRoom* MenuCoveredRoom::current = nullptr;
