#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <array>

namespace engine {
class Sprite;
class Touch;
} // namespace engine

/// The in-room menu: a toggle in the top-left corner that fans out the home, sound, refresh and photo buttons,
/// and arrows to the previous and next room in the top-right corner. It has no touch listener: each room
/// controller offers it every touch-begin through `menuButton` and ignores the touches it takes. While a room
/// switch is under way (`GameOther::isMenuTouch` false) it takes every touch offered and does nothing.
/// The menu is open exactly while `homeMenuSprite` exists.
class MenuLayer : public engine::Layer {
public:
    // The menu's sprites (one menu exists at a time), children of the menu layer; null while absent. They are
    // reset to null when a menu is made and when it is destroyed.
    /// "anniu3.png": the toggle shown while the menu is closed.
    static engine::Sprite* XMenuSprite;
    /// "anniu4.png": the toggle shown while the menu is open.
    static engine::Sprite* _XMenuSprite;
    /// "anniu10.png": back to the start screen; only while open.
    static engine::Sprite* homeMenuSprite;
    /// "anniu5.png" (sound on) or "anniu6.png" (sound off); only while open.
    static engine::Sprite* soundMenuSprite;
    /// "anniu7.png": restart the room; only while open.
    static engine::Sprite* refreshMenuSprite;
    /// "anniu8.png": take a photo; only while open.
    static engine::Sprite* photoMenuSprite;
    /// "anniu9.png": a fifth item, always hidden; its move back ends the closing; only while open.
    static engine::Sprite* starMenuSprite;
    /// "anniu2.png": the next room arrow.
    static engine::Sprite* backMenuSprite;
    /// "anniu1.png": the previous room arrow.
    static engine::Sprite* _backMenuSprite;

    static MenuLayer* create();

    /// Moves the layer to `GameScene::menuOffY`, then: with no touch, builds the buttons the first time (the
    /// arrows by the two flags); with a touch, runs the button under it. With `closeFirst` an open menu closes
    /// first and nothing else happens. True when the menu takes the touch.
    bool menuButton(engine::Touch* touch, bool closeFirst, bool showPrevious, bool showNext);
    /// Closes the menu, without a sound, if it is open.
    void closeMenu();
    /// The next room's arrow was tapped.
    void backMenuFunc(engine::Node* node);
    /// The previous room's arrow was tapped.
    void _backMenuFunc(engine::Node* node);

    bool isMenuOpen() const { return homeMenuSprite != nullptr; }

protected:
    MenuLayer();
    ~MenuLayer() override;

private:
    static std::array<engine::Sprite**, 9> allSprites();
    static void resetSprites();
    void buildButtons(bool showPrevious, bool showNext);
    engine::Sprite* addArrow(const char* picture);
    void openMenu();
    void closeItems(bool withSound);
    void removeItems();
    bool runItemAt(const engine::Vec2& point);
    void switchSound();
    void refreshRoom();
    void takePhoto();
    void goHome();
    void pressArrow(engine::Node* arrow);

    engine::Size winSize_;
    bool built_ = false;
};
