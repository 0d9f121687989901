#pragma once

#include "engine/base/RefPtr.h"
#include "game/framework/ButtonMediator.h"
#include "game/paint/DrawType.h"
#include "game/rooms/spa/SpaTools.h"

#include <string>

namespace engine {
class ParticleSystem;
class Sprite;
} // namespace engine

/// The spa room (room 2): loads the tool bar "mask_ui.csb" and, by the name of the tool dragged out of it or
/// tapped, paints a mask onto the girl's mask layer "mianmo_kongbai" and washes it off, lays lemon slices and
/// under-eye patches on, pops and cleans pimples, fades the freckles, plucks brow hairs and dusts powder. Tools
/// work at their tips (MaskTips); what each does when picked up, moved and put down is its row of SpaTools. The
/// girl is the player node; every node it names must be its direct child.
class MaskMediator : public ButtonMediator {
public:
    /// The tool bar's "page", the parent of "page1" to "page5"; null while no spa room is built.
    static engine::Node* _node;
    /// The spa room in the scene, or null; cleared when it leaves the scene and when it is destroyed.
    static MaskMediator* makeupMediatorInstance;

    /// A new spa room; `refresh` clears the mask once more as it enters (the room host's refresh flag).
    static MaskMediator* create(bool refresh = false);
    /// The tool bar's scene file.
    static constexpr const char* kToolBarFile = "mask_ui.csb";

    /// The room host's refresh flag: with true the room clears the mask layer on entering.
    bool getIsRefresh() const { return IsRefresh; }
    void setIsRefresh(bool refresh) { IsRefresh = refresh; }
    /// The steam of the last jewel mask put down, or null.
    engine::ParticleSystem* getSteamEffect() const { return steamEffect_.get(); }
    void setSteamEffect(engine::ParticleSystem* steam);

    void onEnter() override;
    void onExit() override;
    void onVirtualDropBegin(engine::Touch* touch) override;
    void onVirtualDropMove(engine::Touch* touch) override;
    void onVirtualDropEnd(engine::Touch* touch) override;
    /// A tap on a tool bar node that the shelf did not take itself.
    void onVirtualEnd(engine::Touch* touch, const std::string& name) override;
    /// A painted mask never survives a change of page.
    void onVirtualPage() override;

    /// Loads the tool bar at the bottom (scaled to the window's width) and makes this the spa room in the scene.
    void onRun();
    /// Clears the mask layer (`clearMianMo`).
    void refresh();
    /// Forgets the steam effect.
    void initParticleEffect();
    /// A tap on a mask tool ends its stroke, opens the girl's eyes and stops "mianmo.mp3"; other names do nothing.
    void touchEndFunc(engine::Touch* touch, const std::string& name, int index);
    /// The drag work of the dragged tool, on every move.
    void decodeGameEffect(engine::Touch* touch);

    // The tool families' steps (SpaMasks, SpaEyePieces, SpaSkinTools, SpaPowder) under the names the game calls
    // them by.

    /// Starts a paint stroke on the girl's sprite `spriteName` at the finger (not a tip), with a looping sound
    /// unless `sound` is empty.
    void initMianmo(const std::string& spriteName, const std::string& initName, const std::string& drawName,
        DRAWTYPE drawType, int radius, bool isAuto, const std::string& sound, engine::Touch* touch);
    /// The sponge's move: paint at tip A.
    void toolsFuncMianmo(engine::Touch* touch);
    /// The mask brush's and the jewel mask's move: the jewel's glitter follows tip A, then paint at tip A.
    void toolsFuncMianmo1(engine::Touch* touch);
    /// The shower's move: its spray follows tip B, and the mask is washed at tip B.
    void toolsFuncMianmopentou(engine::Touch* touch);
    /// Stops the steam's emission and puts the mask layer and its canvas back to the blank picture.
    void clearMianMo();

    /// A lemon slice's (isPatch false) or a patch's move: laid on when it meets an eye area it is not on yet.
    void toolsFuncYanmo(engine::Touch* touch, bool isPatch);
    /// The slices on the eyes slide off and their tools come back to the shelf; the girl opens her eyes.
    void checkLemonVisible();
    /// The spot popper's (isNeedle) or the swab's move over the six pimples at tip C.
    void toolsFuncAcne(engine::Touch* touch, bool isNeedle);
    /// The powder brush's move: the freckles fade under the finger; the dust follows the brush.
    void toolsFuncQuebanFenpu(engine::Touch* touch);
    /// Fades the freckles when they are untouched and under `point` (world).
    void decodeQueBan(const engine::Vec2& point);
    /// The puff's move: its dust follows the puff's face.
    void toolsFuncFendi(engine::Touch* touch);
    /// Plucks the first untouched brow hair under `point` (world), pinching the tweezers `icon`.
    void decodeZaMei(const engine::Vec2& point, engine::Sprite* icon);

protected:
    MaskMediator();
    ~MaskMediator() override;

private:
    /// Runs one step of the dragged tool's row, if it is a tool and has that step.
    void runDraggedTool(SpaTool::Step SpaTool::*step, engine::Touch* touch);

    bool IsRefresh = false;
    engine::RefPtr<engine::ParticleSystem> steamEffect_;
};
