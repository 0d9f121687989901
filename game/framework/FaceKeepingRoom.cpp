/*
 * Defines the shared pointer to the live room, null at start.
 */
#include "game/framework/FaceKeepingRoom.h"

FaceKeepingRoom* FaceKeepingRoom::current = nullptr;
