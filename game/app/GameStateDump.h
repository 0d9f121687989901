#pragma once

#include <string>

/// The game's part of a headless state dump: the shared statics (room number, sound switch, menu offset, menu
/// touch flag, sound pause) and the game state, keyed by the game state's accessor names ("MakeUpRender" is
/// true while a face picture is held).
std::string gameStateJson();
