/*
 * Lays lemon slices and under-eye patches on the girl's face and takes them off again. A piece's
 * visibility on the face is the state the steps share: layOn shows it, and patchesGone or
 * slideSlicesOff hides it and grows the tool back on the shelf. Patches leave by a timed sequence
 * once both are on, while slices wait for a call to slideSlicesOff.
 */
#include "game/rooms/spa/SpaEyePieces.h"

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/rooms/spa/MaskMediator.h"
#include "game/rooms/spa/SpaStage.h"

#include <array>

using engine::Node;
using engine::Vec2;

namespace {

const std::string kLaySound = "tiedongxi.mp3";
constexpr std::array<const char*, 2> kEyeAreas { "yanjing1_touming", "yanjing2_touming" };
// Each slice or patch name is used twice: for the girl's child that shows the piece, and for the
// tool on the shelf, on "page2" for slices and "page4" for patches.
constexpr std::array<const char*, 2> kLemons { "lemon1_mask", "lemon2_mask" };
constexpr std::array<const char*, 2> kPatches { "pouch4_mask", "pouch_4_mask" };
constexpr float kSlideOffSeconds = 1.0f;
constexpr float kToolBackSeconds = 1.0f;
constexpr float kPatchWaitSeconds = 1.0f;
constexpr float kPatchFadeSeconds = 2.5f;

Node* shelfTool(const std::string& page, const std::string& name)
{
    return GameReaderManager::getNodeFromParent(GameReaderManager::getNodeFromParent(MaskMediator::_node, page), name);
}

// Scale 0 is set before the action so that the tool grows from nothing to full size in one second.
void growBack(Node* tool)
{
    if (!tool) {
        return;
    }
    tool->setVisible(true);
    tool->setScale(0);
    tool->runAction(engine::ScaleTo::create(kToolBackSeconds, 1.0f));
}

} // namespace

void SpaEyePieces::moveSlice(MaskMediator& room, engine::Touch* touch) { layOn(room, touch, false); }

void SpaEyePieces::movePatch(MaskMediator& room, engine::Touch* touch) { layOn(room, touch, true); }

// Runs on every move of the drag. Either eye area accepts any piece, which appears at its own
// place: "lemon1_mask" dropped over "yanjing2_touming" still shows the girl's "lemon1_mask". A
// piece already visible is skipped, so it is not laid twice.
void SpaEyePieces::layOn(MaskMediator& room, engine::Touch* touch, bool isPatch)
{
    Node* tool = room.getDropTargetNode();
    Node* piece = tool ? SpaStage::girlChild(room, tool->getName()) : nullptr;
    if (!piece) {
        return;
    }
    const int side = int(tool->getContentSize().width);
    const Vec2 finger = touch->getLocation();
    for (const char* area : kEyeAreas) {
        if (piece->isVisible()
            || !GameOther::getIsClickRectNode(SpaStage::girlChild(room, area), finger, side, false)) {
            continue;
        }
        GameSoundManager::getInstance()->playEffect(kLaySound);
        // The piece stays on the face; its tool stays off the shelf until it comes back.
        room.onEndCallBackManural();
        room.setClickTargetNode(nullptr);
        SpaStage::closeEyes();
        piece->setVisible(true);
        // An earlier patchesOff leaves a patch at opacity 0, so without this a patch laid a second
        // time would be visible in name only.
        piece->setOpacity(SpaStage::kUntouched);
        if (isPatch) {
            Node* left = SpaStage::girlChild(room, kPatches[0]);
            Node* right = SpaStage::girlChild(room, kPatches[1]);
            // The patch just laid is already visible and counts here, so the second one starts the
            // clock: 1 s of waiting, 2.5 s of fading, and both are hidden after 3.5 s.
            if (left && right && left->isVisible() && right->isVisible()) {
                room.runAction(engine::Sequence::create(engine::DelayTime::create(kPatchWaitSeconds),
                    engine::CallFunc::create([&room] { patchesOff(room); }),
                    engine::DelayTime::create(kPatchFadeSeconds),
                    engine::CallFunc::create([&room] { patchesGone(room); })));
            }
        }
        return;
    }
}

void SpaEyePieces::patchesOff(MaskMediator& room)
{
    // "pouch_mask" fades along with the patches, but patchesGone neither hides it nor restores its
    // opacity.
    for (const char* name : { kPatches[0], kPatches[1], "pouch_mask" }) {
        if (Node* node = SpaStage::girlChild(room, name)) {
            node->runAction(engine::FadeOut::create(kPatchFadeSeconds));
        }
    }
}

void SpaEyePieces::patchesGone(MaskMediator& room)
{
    for (const char* name : kPatches) {
        if (Node* patch = SpaStage::girlChild(room, name)) {
            patch->setVisible(false);
        }
        growBack(shelfTool("page4", name));
    }
    SpaStage::openEyes();
}

void SpaEyePieces::slideSlicesOff(MaskMediator& room)
{
    for (const char* name : kLemons) {
        Node* slice = SpaStage::girlChild(room, name);
        // A slice already sliding is still visible. Starting again would take its halfway position
        // as home, and the slice would be put back there at the end.
        if (!slice || !slice->isVisible() || slice->getNumberOfRunningActions() != 0) {
            continue;
        }
        const Vec2 home = slice->getPosition();
        // The slice moves straight down to y = -height in its parent's space, for example -80 for
        // a slice 80 high. It is hidden before it returns home, ready to be laid again.
        slice->runAction(engine::Sequence::create(
            engine::MoveTo::create(kSlideOffSeconds, Vec2(home.x, -slice->getContentSize().height)),
            engine::CallFunc::create([home](Node* slid) {
                slid->setVisible(false);
                slid->setPosition(home);
            })));
        growBack(shelfTool("page2", name));
    }
    SpaStage::openEyes();
}
