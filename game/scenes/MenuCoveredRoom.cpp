/*
 * Starts the shared room pointer at null, before any controller registers.
 */
#include "game/scenes/MenuCoveredRoom.h"

MenuCoveredRoom* MenuCoveredRoom::current = nullptr;
