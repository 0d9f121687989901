#pragma once

#include "game/framework/GameMediator.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}

/// The photo layer the menu's photo button opens over the room: the room captured without its controls
/// (PrintScreenManager), framed on "print_bg.png" and a white card, with a close button (top right), an e-mail
/// button (bottom left) and a save button (bottom right). It claims and swallows every touch while shown, so
/// nothing below reacts. The banner hides while it is in the scene; leaving brings the banner back with an
/// interstitial.
class PrintScreen : public GameMediator {
public:
    static PrintScreen* create();
    /// The picture files of the layer's own nodes.
    static std::vector<std::string> getPictureFiles();
    /// Loads them (taking what was decoded ahead), makes the capture's render texture and the backdrop's window-scale
    /// copy, so the frame that opens the layer only captures and draws. For the building frame of a room with a photo.
    static void prepareAhead();

    /// Builds the children: backdrop, white card, the capture (taken now), close, e-mail and save buttons.
    void onRun();

    /// Close removes the layer (an action, with clean-up); save and e-mail go to PrintScreenManager.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void onEnter() override;
    void onExit() override;

    /// The buttons, children of the layer once it has been built; null before.
    engine::Sprite* getCloseButton() const { return closeButton_; }
    engine::Sprite* getEmailButton() const { return emailButton_; }
    engine::Sprite* getSaveButton() const { return saveButton_; }

protected:
    PrintScreen() = default;
    ~PrintScreen() override = default;

private:
    engine::Sprite* closeButton_ = nullptr;
    engine::Sprite* emailButton_ = nullptr;
    engine::Sprite* saveButton_ = nullptr;
};
