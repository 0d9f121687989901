#pragma once

#include "game/framework/ButtonMediator.h"
#include "game/framework/MenuCoveredRoom.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
class Touch;
} // namespace engine

/// The dress-up room (room 3): a bar of eight category buttons rises along the bottom; a category slides a panel
/// in from the right with that category's item list; an item dresses the girl at once by the wardrobe rules
/// (DressUpWardrobe) and is kept in the game state. A touch anywhere else slides the panel out.
/// Panel: hidden (moved right by half its width) -> sliding in (action 99) -> shown -> sliding out (99) -> hidden.
/// While a list rolls in or the panel slides, touches are swallowed and do nothing.
class DressUpMediator : public ButtonMediator, public MenuCoveredRoom {
public:
    /// The panel's slide in and out runs under this tag.
    static constexpr int kPanelActionTag = 99;
    static constexpr float kPanelSlideSeconds = 0.2f;
    /// The list types of the eight categories are 3 to 10, button k opening type k + 2.
    static constexpr int kFirstListType = 3;

    /// The live dress-up controller, set when the room is built and cleared when it leaves the scene; the menu
    /// and the photo layer reach the room through it.
    static DressUpMediator* dressupMediatorInstance;

    static DressUpMediator* create();
    /// The scene files of the category bar and of the item panel.
    static constexpr const char* kBarFile = "dressup_ui2.csb";
    static constexpr const char* kPanelFile = "dressup_ui.csb";

    /// Builds the room: the bar and the panel, the blinking, the names, the face, the buttons' rise, the outfit.
    void onRun();
    /// The eight category button names, "button1_dressup" to "button8_dressup".
    void initData();
    /// The painted face of the makeup room in the girl's face node.
    void addFace();
    /// Dresses the girl from the game state.
    void addJewel();
    /// Puts picture `number` of `pattern` on the girl's child `nodeName` (see DressUpWardrobe::dressUp).
    void dressUp(const std::string& nodeName, const std::string& pattern, int number, bool withSound);
    /// The same, always with the firework.
    void dressUp_dress(const std::string& nodeName, const std::string& pattern, int number, bool withSound);

    /// The category buttons rise into view one after another: button i of the bar after (i + 1) x 0.3 s.
    void funcButtonShow() override;
    /// Slides the panel out, as a touch elsewhere would.
    void funcButtonHide() override;
    /// Opens the category whose button lies under the world point; true when any bar child but "noclick" was
    /// hit. `flag` is not used.
    bool buttonTouch(const engine::Vec2& point, bool flag);
    /// Builds the list of a category (type 3 to 10), rolls it in and slides the panel in; nothing while a list
    /// or the panel moves.
    void initListContent(int listType);
    /// Slides the panel in unless it is shown already (a new list just replaces the old one).
    void jiaziMoveIn();
    /// Slides the panel out unless the touch opens another category (or hits the bar); false when the panel
    /// was not shown. A slide already running is left alone.
    bool jiaziMoveOut(engine::Touch* touch);
    /// True while the shown list rolls or the panel slides.
    bool judgeListMove();
    /// An item of the open list was tapped: dresses the girl by the wardrobe rules and keeps the choice.
    void onListClick(engine::Sprite* sprite, int index) override;

    /// The menu first, then the list, the panel and the bar; see the .cpp for the order.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    /// The root of "dressup_ui2.csb", the root of "dressup_ui.csb" and its list area; null until built.
    engine::Node* getCategoryBar() const { return bar_; }
    engine::Node* getPanel() const { return panel_; }
    engine::Node* getListArea() const { return listArea_; }
    bool isPanelShown() const { return panelShown_; }

    void onEnter() override;
    void onExit() override;

protected:
    DressUpMediator() = default;
    ~DressUpMediator() override;

private:
    void clearStatics();

    std::vector<std::string> buttonNames_;
    engine::Node* bar_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* listArea_ = nullptr;
    bool panelShown_ = false;
    bool rollInPending_ = false;
};
