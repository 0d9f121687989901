/*
 * Defines the one shared pointer to the live room, null until a room sets it.
 */
#include "game/scenes/FaceKeepingRoom.h"

FaceKeepingRoom* FaceKeepingRoom::current = nullptr;
