#pragma once

namespace engine {
class Node;
class Touch;
} // namespace engine
class MakeUpMediator;

/// The makeup room's clip panel "makeup_ui2.csb" at the right edge: hidden and half its width out of sight at
/// first, it slides in (0.2 s) with the item list a box opened, and out again, taking its list with it, at a touch
/// elsewhere or a change of page. A touch on one of the boxes keeps it in.
class MakeUpPanel {
public:
    explicit MakeUpPanel(MakeUpMediator& room)
        : room_(room)
    {
    }

    /// Loads the panel into the room, hidden and out of sight, once.
    void load();
    /// The panel's root and its "quyu_zhuomian2_makeup", where the list goes; null before `load`.
    engine::Node* getPanel() const { return panel_; }
    engine::Node* getListArea() const { return listArea_; }
    /// True while the panel is in (or sliding in).
    bool isIn() const { return in_; }
    /// As the room enters the scene: the panel counts as out.
    void forgetIn() { in_ = false; }

    /// Slides the panel in unless it is in or moving.
    void slideIn();
    /// Slides the panel out and then removes its list, unless the touch is on a box (which becomes the room's click
    /// target). False when the panel is not in; true otherwise.
    bool slideOut(engine::Touch* touch);
    /// At the start of every touch in the room: a touch on the open list keeps the panel, any other may close it.
    bool onTouchBegan(engine::Touch* touch);
    /// Opens the list of a type (0 eye looks, 2 hair, 3 earrings, 4 necklaces) with its roll-in and slides the
    /// panel in; nothing while the list shown is still rolling.
    void openList(int type);

private:
    MakeUpMediator& room_;
    engine::Node* panel_ = nullptr;
    engine::Node* listArea_ = nullptr;
    bool in_ = false;
    bool slidePending_ = false;
};
