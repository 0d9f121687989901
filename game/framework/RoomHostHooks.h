#pragma once

#include <functional>

namespace engine {
class Node;
class Touch;
} // namespace engine
class MenuLayer;

/// What the tool framework and the rooms need of the layers built on top of them: the room host's menu, room number
/// and nodes, and the girl's eyes. The
/// room host and its menu set these when they are built; each one left unset answers as if there were no room
/// host (the menu declines, room number 0).
/// A hook that reaches a live object through a static pointer must check the pointer: these run on any touch.
class RoomHostHooks {
public:
    /// The live room host's menu layer and its two menu flags, as `MenuLayer::menuButton` takes them.
    struct RoomMenu {
        MenuLayer* menu = nullptr;
        bool showPrevious = false;
        bool showNext = false;
    };

    /// `MenuLayer::menuButton` on `menu` (which may be null): true when the menu takes the touch.
    using MenuButton
        = std::function<bool(MenuLayer* menu, engine::Touch* touch, bool closeFirst, bool showPrevious, bool showNext)>;
    static MenuButton menuButton;
    /// The live room host's menu (`GameScene::gameScene`'s menu layer and flags).
    static std::function<RoomMenu()> roomMenu;
    /// The room being shown (`GameScene::_houseIndex`, a `houseType`).
    static std::function<int()> houseIndex;
    /// The live room host and its menu layer as nodes (`GameScene::gameScene`): what the photo draws, and the menu
    /// it leaves out.
    struct RoomHostNodes {
        engine::Node* host = nullptr;
        engine::Node* menu = nullptr;
    };
    static std::function<RoomHostNodes()> roomHostNodes;
    /// Closes (true) or opens the eyes of the girl on show (`GameMain::gameMainInstance`), when there is one.
    static std::function<void(bool closed)> girlEyes;

    /// Calls `menuButton`; false while it is unset.
    static bool offerToMenu(MenuLayer* menu, engine::Touch* touch, bool closeFirst, bool showPrevious, bool showNext);
    /// Calls `roomMenu`; no menu and both flags false while it is unset.
    static RoomMenu getRoomMenu();
    /// Calls `houseIndex`; 0 while it is unset.
    static int getHouseIndex();
    /// Calls `roomHostNodes`; no nodes while it is unset.
    static RoomHostNodes getRoomHostNodes();
    /// Calls `girlEyes`; nothing while it is unset.
    static void setGirlEyesClosed(bool closed);
    /// Unsets every hook (tests, a new game process).
    static void reset();
};
