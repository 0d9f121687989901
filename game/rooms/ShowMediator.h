#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "game/framework/ButtonMediator.h"

#include <string>

namespace engine {
class Touch;
}

/// The show room (room 4): the girl in everything chosen in the dress-up room, with the painted face, blinking.
/// Dragging her moves her about the stage, never so far that her body's centre leaves the window; a tap on her (a
/// touch ending within 20 points of where it began, both ways) turns her the other way where she stands. Idle ->
/// dragging (click target = the girl, "grilNode") -> idle.
class ShowMediator : public ButtonMediator {
public:
    /// A touch that ends closer than this to its start, both ways, is a tap (points).
    static constexpr float kTapSlop = 20;

    static ShowMediator* create();

    /// The blinking, the face and the outfit.
    void onRun();
    /// The painted face of the makeup room in the girl's face node.
    void addFace();
    /// Dresses the girl from the game state; the necklace and the shoes go on without a sound.
    void addJewel();
    /// Puts picture `number` of `pattern` on the girl's child `nodeName` (see DressUpWardrobe::dressUp).
    void dressUp(const std::string& nodeName, const std::string& pattern, int number, bool withSound);
    /// The same, always with the firework.
    void dressUp_dress(const std::string& nodeName, const std::string& pattern, int number, bool withSound);

    /// The menu first; then a touch on the girl's body picks her up. Refused while a gesture is under way.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    /// The girl follows the finger that grabbed her.
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    /// A tap on the girl mirrors her; the gesture ends. Only the finger that grabbed her ends it.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// As a touch end.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void onEnter() override;

protected:
    ShowMediator() = default;
    ~ShowMediator() override = default;

private:
    void endTouch(engine::Touch* touch);
    /// The girl's body "girl_dressup", where she is grabbed; null when she has none.
    engine::Node* grabArea();
    /// Pulls the girl back until her grab area's centre is inside the window, so she can always be grabbed again.
    void keepOnScreen(engine::Node& girl);
    /// Turns the girl the other way about her body's centre.
    void mirror(engine::Node& girl);

    // The finger that grabbed the girl; retained, so that a later touch is not taken for it at the same address.
    engine::RefPtr<engine::Touch> grabTouch_;
    engine::Vec2 touchStart_;
    engine::Vec2 dragOffset_;
};
