#pragma once

#include "game/framework/ButtonMediator.h"
#include "game/framework/FaceKeepingRoom.h"
#include "game/paint/DrawType.h"
#include "game/rooms/makeup/MakeUpPanel.h"

#include <string>

namespace engine {
class Sprite;
}
class DrawImageManager;
struct MakeUpTool;

/// The makeup room (room 1): loads the tool bar "makeup_ui.csb" along the bottom and the item panel
/// "makeup_ui2.csb" at the right edge (hidden, out of sight). Brushes, lipsticks and pencils dragged onto the girl
/// paint her face layers at their tips (MakeUpTools, MakeUpTips); the four boxes slide the panel in with a list of
/// eye looks, hairstyles, earrings or necklaces (MakeUpPanel, MakeUpItems), whose items go on the girl
/// (MakeUpJewels); on the way to the dress-up room the made-up face is kept as a picture (MakeUpFaceSnapshot). The girl
/// is the player node: "face_kongbai_makeup" with its layers, and "hair_makeup", "earring_makeup", "necklace_makeup" as
/// her direct children.
class MakeUpMediator : public ButtonMediator, public FaceKeepingRoom {
public:
    /// The tool bar's "page", the parent of the ten pages; null while no makeup room is in the scene.
    static engine::Node* _node;
    /// The makeup room in the scene, or null; cleared when it leaves the scene and when it is destroyed.
    static MakeUpMediator* makeupMediatorInstance;
    /// The tag of the list in the list area and of the panel's slide.
    static constexpr int kListTag = 100;
    static constexpr int kSlideTag = 99;

    /// A new makeup room; `refresh` resets the face layers once more as it enters (the room host's refresh flag).
    static MakeUpMediator* create(bool refresh = false);
    /// The scene files of the tool bar and of the item list's panel.
    static constexpr const char* kToolBarFile = "makeup_ui.csb";
    static constexpr const char* kListPanelFile = "makeup_ui2.csb";

    bool getIsRefresh() const { return IsRefresh; }
    void setIsRefresh(bool refresh) { IsRefresh = refresh; }
    /// The roots of "makeup_ui2.csb" and the panel's "quyu_zhuomian2_makeup", children of the room once it has
    /// entered; null before. The tool bar ("makeup_ui.csb") is the shelf's getToolBar().
    engine::Node* getListPanel() const { return panel_.getPanel(); }
    engine::Node* getListArea() const { return panel_.getListArea(); }
    /// True while the panel is slid in (or sliding in).
    bool isPanelIn() const { return panel_.isIn(); }

    void onEnter() override;
    /// Ends any stroke at once, resets the face layers and stops being the makeup room in the scene.
    void onExit() override;
    /// A tool was picked up: a painting tool sets up its stroke on its layer.
    void onVirtualDropBegin(engine::Touch* touch) override;
    /// The dragged tool paints at its tip (`decodeGameEffect`).
    void onVirtualDropMove(engine::Touch* touch) override;
    /// The finger lifted: the stroke ends (its queue still drains).
    void onVirtualDropEnd(engine::Touch* touch) override;
    /// An icon of the open list was tapped: its item goes on the girl.
    void onListClick(engine::Sprite* sprite, int index) override;
    /// A tap on a tool bar node that the shelf did not take itself (`touchEndFunc`).
    void onVirtualEnd(engine::Touch* touch, const std::string& name) override;
    /// A page change slides the panel out.
    void onVirtualPage() override;

    /// Loads the tool bar and the panel, makes this the makeup room in the scene and dresses the girl.
    void onRun();
    /// Does nothing in this room.
    void initParticleEffect();
    /// Resets blush, eye shadow, brow colour and eyeliner, drawn-in brows and lips to their blanks.
    void refresh();
    /// Tap routing by the tapped node's name: a box opens its list, an eyeliner bottle makes its pencil hop, a
    /// painting tool ends the stroke. `index` is not used.
    void touchEndFunc(engine::Touch* touch, const std::string& name, int index);
    /// The work of the dragged tool on a move: paint at its tip.
    void decodeGameEffect(engine::Touch* touch);

    /// Sets up a stroke on the face layer `spriteName` and begins it at the finger (with a looping sound unless
    /// `sound` is empty). False, and nothing set up, when the face has no such sprite.
    bool initMianmo(const std::string& spriteName, const std::string& initName, const std::string& drawName,
        DRAWTYPE drawType, int radius, bool isAuto, const std::string& sound, engine::Touch* touch);
    void clearSaihong();
    /// Eye shadow, brow colour and eyeliner together.
    void clearEye();
    /// The drawn-in brows.
    void clearMeimao();
    void cleaMouth();

    /// Slides the panel in (0.2 s) unless it is in or moving.
    void jiaziMoveIn();
    /// Slides the panel out and then removes its list, unless the touch is on a list box (which becomes the click
    /// target). False when the panel is not in; true otherwise.
    bool jiaziMoveOut(engine::Touch* touch);
    /// At the start of every touch in the room: a touch on the open list keeps the panel, any other may close it.
    bool decodeJiaziMove(engine::Touch* touch);
    /// Opens the list of a type (0 eye looks, 2 hair, 3 earrings, 4 necklaces) in the panel with its roll-in;
    /// nothing while the list shown is still rolling.
    void initListContent(int type);
    /// Dresses the girl in the game state's hair, earrings and necklace.
    void addJewel();
    /// Shows picture number `index` of `pattern` on the girl's direct child `nodeName`.
    void dressUp(const std::string& nodeName, const std::string& pattern, int index, bool withSound);

    /// Draws the face with everything painted on it into a new render texture and hands it to the game state,
    /// which keeps one reference (the one it held before is given up). A copy of the face stays on screen.
    void decodePrintScreenFace() override;

protected:
    MakeUpMediator();
    ~MakeUpMediator() override;

private:
    engine::Node* face();
    engine::Sprite* faceLayer(std::string_view name);
    /// The paint manager of this room's scene; null (none is made) while this room is not in the running scene.
    DrawImageManager* paintManager() const;
    void beginStroke(const MakeUpTool& tool, engine::Touch* touch);
    /// Paints out every brush rectangle still queued, with the stroke it was queued for.
    void finishQueuedPaint();
    void endStroke();
    void resetLayer(const MakeUpTool& tool);
    void stopBeingTheRoom();

    bool IsRefresh = false;
    MakeUpPanel panel_ { *this };
    /// The tool family whose stroke this room set up and has not ended; moves paint only into it.
    const MakeUpTool* stroke_ = nullptr;
};
