#pragma once

/// The game's shared statics, listed once: what carries over from one game to the next in a process. Puts each
/// back to its process-start value, so that the next game a test or bench starts begins afresh:
/// - the game state and the sound manager (made again on next use);
/// - the start screen's sound switch and its skip of the title (`StartScene::isSound`, `_isNoStart`);
/// - the room host's room number, menu offset and refresh flag (`GameScene::_houseIndex`, `menuOffY`, `isrefresh`)
///   and the backdrop's room number (`GameBGLayer::_houseIndex`);
/// - the menu's touch switch (`GameOther::isMenuTouch`) and the open list type (`DropMediator::_curListType`);
/// - the rooms the menu and the dress-up room reach (`MenuCoveredRoom::current`, `FaceKeepingRoom::current`) and
///   the framework's hooks into the room host (`RoomHostHooks`).
/// Pointers to live objects (`GameScene::gameScene`, the controllers' instance pointers, the menu's sprites) clear
/// themselves when their object goes, so a game that has ended leaves none behind.
void resetGameStatics();
