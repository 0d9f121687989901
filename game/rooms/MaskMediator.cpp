/*
 * Drives a room in which dragged tools act on the girl's nodes: the start of a drag begins a paint
 * stroke, a sound or particles, the moves work at the tool's tip, and the end stops what the start
 * began. Painting goes through the shared DrawImageManager, so a stroke has to be begun before
 * moves reach it and ended or cancelled afterwards. Visibility records which pieces lie on the
 * face, and opacity records which blemishes and hairs have been worked on. Slow changes run as
 * actions, and the steam fade reaches the room through the static instance pointer because it may
 * outlast it.
 */
#include "game/rooms/MaskMediator.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameReaderManager.h"
#include "game/app/GameSoundManager.h"
#include "game/effects/GameEffectLayer.h"
#include "game/framework/GameOther.h"
#include "game/framework/NodeName.h"
#include "game/paint/DrawImageManager.h"
#include "game/rooms/MaskTips.h"
#include "game/rooms/MaskTools.h"
#include "game/scenes/GameMain.h"

#include <array>
#include <vector>

using engine::Node;
using engine::Vec2;

namespace {

const std::string kMaskLayer = "mianmo_kongbai";
const std::string kBlank = "brivane/mask/mianmo_kongbai.png";
const std::string kSpongeMask = "brivane/mask/mask1.png";
const std::string kBrushMask = "brivane/mask/mask2.png";
const std::string kGemMask = "brivane/mask/mask3.png";
const std::string kPinching = "brivane/mask/page3/browclipper_3_mask.png";
const std::string kOpen = "brivane/mask/page3/browclipper3_mask.png";
const std::string kMaskSound = "mianmo.mp3";
const std::string kShowerSound = "penshui.mp3";
const std::string kPowderSound = "fenpu.wav";
const std::string kLaySound = "tiedongxi.mp3";
const std::string kPluckSound = "jianzi.mp3";
// Masks are dabbed, not stroked: no fill-in between touch points.
constexpr int kBrushRadius = 30;
constexpr bool kFillIn = false;
constexpr std::array<const char*, 2> kEyeAreas { "yanjing1_touming", "yanjing2_touming" };
constexpr std::array<const char*, 2> kLemons { "lemon1_mask", "lemon2_mask" };
constexpr std::array<const char*, 2> kPatches { "pouch4_mask", "pouch_4_mask" };
constexpr int kPimples = 6;
// Opacity marks progress: 255 untouched, 254 being taken away, so nothing is worked on twice.
constexpr uint8_t kUntouched = 255;
constexpr uint8_t kTouched = 254;
constexpr float kSlideOffSeconds = 1.0f;
constexpr float kToolBackSeconds = 1.0f;
constexpr float kPatchWaitSeconds = 1.0f;
constexpr float kPatchFadeSeconds = 2.5f;
constexpr float kSteamFadeSeconds = 2.0f;
constexpr float kFeatureFadeSeconds = 1.0f;
constexpr float kFreckleFadeSeconds = 2.0f;
constexpr float kPinchSeconds = 0.2f;
constexpr int kHairSquare = 30;

// Brings a tool back to the shelf by growing it from nothing to scale 1, whatever scale it had
// before. A null tool is accepted, so callers can pass the result of a lookup by name directly.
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

Node* MaskMediator::_node = nullptr;
MaskMediator* MaskMediator::makeupMediatorInstance = nullptr;

MaskMediator* MaskMediator::create(bool refresh)
{
    auto* room = new MaskMediator();
    room->IsRefresh = refresh;
    return engine::autoreleaseIfInitialised(room, room->init());
}

MaskMediator::~MaskMediator()
{
    // Another room may have registered itself by now, so the pointer is cleared only while it
    // still names this one.
    if (makeupMediatorInstance == this) {
        makeupMediatorInstance = nullptr;
    }
    // The page pointer is static too. The parent test drops it only when it belongs to this room's
    // own tool bar and keeps one that another room has set.
    if (_node && toolBar_ && _node->getParent() == toolBar_) {
        _node = nullptr;
    }
}

void MaskMediator::onEnter()
{
    onRun();
    // onRun has already let go of any earlier steam, so this clear reaches only the mask layer and
    // its canvas.
    if (IsRefresh) {
        refresh();
    }
    ButtonMediator::onEnter();
}

void MaskMediator::onExit()
{
    // A fast stroke may still have brushes queued; they must not be painted over the layer reset below.
    DrawImageManager::getInstance()->cancelDrawImage();
    refresh();
    // From here on a steam fade that finishes late finds no room and only restores the layer's
    // opacity.
    makeupMediatorInstance = nullptr;
    ButtonMediator::onExit();
}

void MaskMediator::onRun()
{
    // Entering the scene again keeps the tool bar already loaded.
    if (!toolBar_) {
        toolBar_ = GameReaderManager::getNodeReaderFile(kToolBarFile, "bottom", 2);
        if (toolBar_) {
            addChild(toolBar_);
            setReaderUINode(toolBar_);
        }
    }
    // Looked up on every entry and not just after loading, since another room may have changed the
    // static pointer in between.
    _node = GameReaderManager::getNodeFromParent(toolBar_, "page");
    makeupMediatorInstance = this;
    initParticleEffect();
}

void MaskMediator::refresh() { clearMianMo(); }

// Gives up only the room's own reference. A cloud that is still in the scene is held by its parent
// and is not stopped by this.
void MaskMediator::initParticleEffect() { steamEffect_ = nullptr; }

Node* MaskMediator::girlChild(const std::string& name)
{
    return GameReaderManager::getNodeFromParent(getPlayerNode(), name);
}

// Searches from the page node down to one named page and then to the tool, so the caller must know
// the page: slices come from "page2" and patches from "page4".
Node* MaskMediator::shelfTool(const std::string& page, const std::string& name) const
{
    return GameReaderManager::getNodeFromParent(GameReaderManager::getNodeFromParent(_node, page), name);
}

void MaskMediator::closeEyes()
{
    if (GameMain* girl = GameMain::gameMainInstance) {
        girl->RenwuBiyan();
    }
}

void MaskMediator::openEyes()
{
    if (GameMain* girl = GameMain::gameMainInstance) {
        girl->Renwuzhengyan();
    }
}

// The drop icon identifies the effect. Moving and removing pass the same icon, so adding, moving
// and removing must all happen while one drag still has it.
void MaskMediator::addIconEffect(const std::string& name, const Vec2& position)
{
    GameEffectLayer::getInstance()->addParticleSystemQuad(
        GameOther::getPlatformPlist(name), getDropIcon(), position, this, false, 0);
}

void MaskMediator::moveIconEffect(const Vec2& position)
{
    GameEffectLayer::getInstance()->moveParticleSystemQuad(getDropIcon(), position);
}

void MaskMediator::removeIconEffect() { GameEffectLayer::getInstance()->removeParticleSystemQuad(getDropIcon()); }

// Starts what a tool needs for the whole drag. Slices, patches, tweezers, needle and swab start
// nothing here; their work is done on the moves.
void MaskMediator::onVirtualDropBegin(engine::Touch* touch)
{
    Node* tool = getDropTargetNode();
    if (!tool) {
        return;
    }
    engine::Sprite* icon = getDropIcon();
    const Vec2 finger = touch->getLocation();
    GameSoundManager* sound = GameSoundManager::getInstance();
    switch (MaskTools::find(tool->getName())) {
    case MaskTool::Sponge:
        initMianmo(kMaskLayer, kBlank, kSpongeMask, DRAWTYPE_COPY, kBrushRadius, kFillIn, kMaskSound, touch);
        closeEyes();
        break;
    case MaskTool::MaskBrush:
        initMianmo(kMaskLayer, kBlank, kBrushMask, DRAWTYPE_COPY, kBrushRadius, kFillIn, kMaskSound, touch);
        closeEyes();
        break;
    case MaskTool::GemMask: {
        // The jewel mask always goes on a clean face.
        clearMianMo();
        // The clear has to come first: it empties the canvas kept under the same blank picture
        // that this call opens for the new stroke.
        initMianmo(kMaskLayer, kBlank, kGemMask, DRAWTYPE_COPY, kBrushRadius, kFillIn, kMaskSound, touch);
        Vec2 start = MaskTips::gemStart(finger, icon);
        // The start point is given in the space of the icon's parent, while the effect is placed
        // in world points. An icon without a parent keeps the point unconverted.
        if (icon && icon->getParent()) {
            start = icon->getParent()->convertToWorldSpace(start);
        }
        addIconEffect("shachong", start);
        closeEyes();
        break;
    }
    case MaskTool::Shower:
        engine::log("add pentou par");
        // Washing is a paint stroke as well: it uses the same layer, blank picture and radius as
        // the masks, but the clear type takes paint away.
        initMianmo(kMaskLayer, kBlank, kBlank, DRAWTYPE_CLEAR, kBrushRadius, kFillIn, kShowerSound, touch);
        // Slices leave as soon as the shower is picked up. This call also opens the eyes, so
        // closeEyes has to follow it or the girl would be washed with open eyes.
        checkLemonVisible();
        addIconEffect("penshui", MaskTips::tipB(finger, icon));
        closeEyes();
        break;
    case MaskTool::PowderBrush:
        sound->playLoopEffect(kPowderSound);
        // The dust starts at the icon's own position in world points, as it does on later moves;
        // the finger stands in when there is no icon or it has no parent.
        addIconEffect("fenshua",
            icon && icon->getParent() ? icon->getParent()->convertToWorldSpace(icon->getPosition()) : finger);
        break;
    case MaskTool::PowderPuff:
        sound->playLoopEffect(kPowderSound);
        addIconEffect("fendi", MaskTips::puffStart(finger, icon));
        break;
    default:
        break;
    }
}

void MaskMediator::onVirtualDropMove(engine::Touch* touch) { decodeGameEffect(touch); }

void MaskMediator::onVirtualDropEnd(engine::Touch* touch)
{
    (void)touch;
    Node* tool = getDropTargetNode();
    GameSoundManager* sound = GameSoundManager::getInstance();
    // A missing drag target counts as no tool, so the paint stroke is still ended at the bottom.
    switch (tool ? MaskTools::find(tool->getName()) : MaskTool::None) {
    case MaskTool::Sponge:
    case MaskTool::MaskBrush:
        sound->stopLoopEffect(kMaskSound);
        openEyes();
        break;
    case MaskTool::Shower:
        sound->stopLoopEffect(kShowerSound);
        removeIconEffect();
        openEyes();
        break;
    case MaskTool::GemMask:
        openEyes();
        removeIconEffect();
        sound->stopLoopEffect(kMaskSound);
        // The steam's fade ends by clearing the layer, so a jewel mask goes away by itself about
        // two seconds after it is put down, unlike the sponge's and brush's masks.
        startSteam();
        break;
    case MaskTool::PowderBrush:
    case MaskTool::PowderPuff:
        removeIconEffect();
        sound->stopLoopEffect(kPowderSound);
        break;
    default:
        break;
    }
    // Runs for every tool, including those that began no stroke, so no case above has to remember
    // it.
    DrawImageManager::getInstance()->onEndTouch();
}

void MaskMediator::onVirtualEnd(engine::Touch* touch, const std::string& name) { touchEndFunc(touch, name, -1); }

void MaskMediator::touchEndFunc(engine::Touch*, const std::string& name, int)
{
    if (!MaskTools::paintsMask(MaskTools::find(name))) {
        return;
    }
    DrawImageManager::getInstance()->onEndTouch();
    openEyes();
    GameSoundManager::getInstance()->stopLoopEffect(kMaskSound);
}

void MaskMediator::onVirtualPage() { clearMianMo(); }

void MaskMediator::decodeGameEffect(engine::Touch* touch)
{
    Node* tool = getDropTargetNode();
    if (!tool) {
        return;
    }
    switch (MaskTools::find(tool->getName())) {
    case MaskTool::Sponge:
        toolsFuncMianmo(touch);
        break;
    case MaskTool::MaskBrush:
    // Both tools share one move; toolsFuncMianmo1 itself checks which of them carries glitter.
    case MaskTool::GemMask:
        toolsFuncMianmo1(touch);
        break;
    case MaskTool::Shower:
        toolsFuncMianmopentou(touch);
        break;
    case MaskTool::Lemon:
        toolsFuncYanmo(touch, false);
        break;
    case MaskTool::Patch:
        toolsFuncYanmo(touch, true);
        break;
    case MaskTool::Tweezers:
        decodeZaMei(MaskTips::tipC(touch->getLocation(), getDropIcon()), getDropIcon());
        break;
    case MaskTool::Needle:
        toolsFuncAcne(touch, true);
        break;
    case MaskTool::Swab:
        toolsFuncAcne(touch, false);
        break;
    case MaskTool::PowderBrush:
        toolsFuncQuebanFenpu(touch);
        break;
    case MaskTool::PowderPuff:
        toolsFuncFendi(touch);
        break;
    case MaskTool::None:
        break;
    }
}

// ---- Masks and shower ----

void MaskMediator::initMianmo(const std::string& spriteName, const std::string& initName, const std::string& drawName,
    DRAWTYPE drawType, int radius, bool isAuto, const std::string& sound, engine::Touch* touch)
{
    engine::Sprite* layer = GameReaderManager::getSpriteFromParent(getPlayerNode(), spriteName);
    DrawImageManager* paint = DrawImageManager::getInstance();
    // The job is set up before the stroke begins, so that the first touch already has its layer,
    // picture and radius. Without a layer no stroke begins, but the sound still starts and is
    // stopped when the drag ends.
    paint->addDrawImage(layer, initName, drawName, "", drawType, radius, isAuto);
    if (layer) {
        paint->onBeganTouch(layer->convertToNodeSpace(touch->getLocation()));
    }
    if (!sound.empty()) {
        GameSoundManager::getInstance()->playLoopEffect(sound);
    }
}

namespace {

// Continues the stroke that initMianmo began. The tip arrives in world points and the stroke is
// kept in the layer's own space, so it is converted on each move; without a mask layer nothing is
// painted.
void paintAt(Node* girl, const Vec2& world)
{
    if (engine::Sprite* layer = GameReaderManager::getSpriteFromParent(girl, kMaskLayer)) {
        DrawImageManager::getInstance()->onMovedTouch(layer->convertToNodeSpace(world), true);
    }
}

} // namespace

void MaskMediator::toolsFuncMianmo(engine::Touch* touch)
{
    paintAt(getPlayerNode(), MaskTips::tipA(touch->getLocation(), getDropIcon()));
}

void MaskMediator::toolsFuncMianmo1(engine::Touch* touch)
{
    const Vec2 tip = MaskTips::tipA(touch->getLocation(), getDropIcon());
    // The mask brush comes through here as well but has no particles to move, so the glitter is
    // tied to the jewel tool's full name.
    if (getDropTargetNode() && getDropTargetNode()->getName() == "baoshi4_mask") {
        moveIconEffect(tip);
    }
    paintAt(getPlayerNode(), tip);
}

void MaskMediator::toolsFuncMianmopentou(engine::Touch* touch)
{
    const Vec2 tip = MaskTips::tipB(touch->getLocation(), getDropIcon());
    // Spray and washing use the same tip, so the spot being wiped is the one under the spray.
    moveIconEffect(tip);
    paintAt(getPlayerNode(), tip);
}

// Resets both halves of the mask, the picture on the sprite and the canvas behind it, so a later
// stroke does not start from old paint. The layer's opacity is left alone; the steam fade restores
// that itself.
void MaskMediator::clearMianMo()
{
    if (steamEffect_) {
        steamEffect_->stopSystem();
    }
    if (engine::Sprite* layer = GameReaderManager::getSpriteFromParent(getPlayerNode(), kMaskLayer)) {
        layer->setTexture(kBlank);
    }
    DrawImageManager::getInstance()->clearDrawImage(kBlank);
}

void MaskMediator::startSteam()
{
    engine::Sprite* layer = GameReaderManager::getSpriteFromParent(getPlayerNode(), kMaskLayer);
    if (!layer) {
        return;
    }
    // Stops the fade of an earlier jewel mask, whose callback would otherwise clear this one too
    // soon: with a second mask put down 1.5 seconds after the first, it would vanish after half a
    // second.
    layer->stopAllActions();
    // An earlier steam cloud drifts on where it is; only the newest is stopped by a clear.
    steamEffect_ = engine::ParticleSystem::create(GameOther::getPlatformPlist("zhenglianqi"));
    if (steamEffect_) {
        steamEffect_->setScale(GameOther::getWindwoWidthScale());
        addChild(steamEffect_.get());
        steamEffect_->resetSystem();
        // The cloud is a child of the room and not of the layer's parent, so the layer's position
        // is turned into world points first.
        steamEffect_->setPosition(
            layer->getParent() ? layer->getParent()->convertToWorldSpace(layer->getPosition()) : layer->getPosition());
    }
    // The order hides the change: the layer fades out, is blanked while it cannot be seen, and
    // only then gets its opacity back. Restoring the opacity first would let the old mask flash
    // up.
    layer->runAction(
        engine::Sequence::create(engine::FadeOut::create(kSteamFadeSeconds), engine::CallFunc::create([](Node* faded) {
            // The room may have gone while the mask faded; the layer then is already reset.
            if (MaskMediator* room = makeupMediatorInstance) {
                room->clearMianMo();
            }
            faded->setOpacity(kUntouched);
        })));
}

// ---- Slices and patches ----

void MaskMediator::toolsFuncYanmo(engine::Touch* touch, bool isPatch)
{
    Node* tool = getDropTargetNode();
    // A piece on the face has the same name as its tool on the shelf, so the tool's name finds it
    // among the girl's children.
    Node* piece = tool ? girlChild(tool->getName()) : nullptr;
    if (!piece) {
        return;
    }
    // The tool's width, cut to a whole number, is the size handed to the hit test. It is read
    // here, before the drag is ended below.
    const int side = int(tool->getContentSize().width);
    const Vec2 finger = touch->getLocation();
    for (const char* area : kEyeAreas) {
        // A visible piece is already on the face and is not laid again. Either eye area accepts
        // the piece, and the return below keeps one move from laying it twice.
        if (piece->isVisible() || !GameOther::getIsClickRectNode(girlChild(area), finger, side, false)) {
            continue;
        }
        GameSoundManager::getInstance()->playEffect(kLaySound);
        // The piece stays on the face; its tool stays off the shelf until it comes back.
        onEndCallBackManural();
        setClickTargetNode(nullptr);
        closeEyes();
        piece->setVisible(true);
        // A patch that came off earlier was faded to 0 and then hidden, so without this it would
        // be laid a second time but remain invisible.
        piece->setOpacity(kUntouched);
        if (isPatch) {
            Node* left = girlChild(kPatches[0]);
            Node* right = girlChild(kPatches[1]);
            // Patches come off as a pair: the first waits until the second is on. Then one second
            // of rest and 2.5 seconds of fading pass, so both are hidden 3.5 seconds after the
            // second was laid.
            if (left && right && left->isVisible() && right->isVisible()) {
                runAction(engine::Sequence::create(engine::DelayTime::create(kPatchWaitSeconds),
                    engine::CallFunc::create([this] { patchesOff(); }), engine::DelayTime::create(kPatchFadeSeconds),
                    engine::CallFunc::create([this] { patchesGone(); })));
            }
        }
        return;
    }
}

void MaskMediator::patchesOff()
{
    // "pouch_mask" fades along with the two patches, but patchesGone hides only the patches.
    for (const char* name : { kPatches[0], kPatches[1], "pouch_mask" }) {
        if (Node* node = girlChild(name)) {
            node->runAction(engine::FadeOut::create(kPatchFadeSeconds));
        }
    }
}

// Follows patchesOff after the fade time. Hiding a patch is what makes it count as not laid, so
// its tool, grown back here, can be used again.
void MaskMediator::patchesGone()
{
    for (const char* name : kPatches) {
        if (Node* patch = girlChild(name)) {
            patch->setVisible(false);
        }
        growBack(shelfTool("page4", name));
    }
    openEyes();
}

void MaskMediator::checkLemonVisible()
{
    for (const char* name : kLemons) {
        Node* slice = girlChild(name);
        // A hidden slice is not on the face, and one with a running action may already be sliding.
        // Starting it again would record a point on the way down as its home.
        if (!slice || !slice->isVisible() || slice->getNumberOfRunningActions() != 0) {
            continue;
        }
        const Vec2 home = slice->getPosition();
        slice->runAction(engine::Sequence::create(
            engine::MoveTo::create(kSlideOffSeconds, Vec2(home.x, -slice->getContentSize().height)),
            engine::CallFunc::create([home](Node* slid) {
                // Hidden before it is moved back, so the slice is not seen jumping to the eye. Its
                // home was captured by value because this runs a second after the function has
                // returned.
                slid->setVisible(false);
                slid->setPosition(home);
            })));
        growBack(shelfTool("page2", name));
    }
    openEyes();
}

// ---- Pimples, freckles, powder and brows ----

void MaskMediator::toolsFuncAcne(engine::Touch* touch, bool isNeedle)
{
    engine::Sprite* icon = getDropIcon();
    const Vec2 tip = MaskTips::tipC(touch->getLocation(), icon);
    const float small = GameOther::getWindowSmallScale();
    Node* acne = girlChild("acne");
    for (int i = 1; i <= kPimples; ++i) {
        // Names count from 1, "acne1" to "acne6". Each spot holds a pimple, "acne_mask", and the
        // mark it leaves, "_acne_mask"; a spot without a pimple is skipped for both tools.
        Node* spot = GameReaderManager::getNodeFromParent(acne, "acne" + std::to_string(i));
        Node* pimple = GameReaderManager::getNodeFromParent(spot, "acne_mask");
        if (!pimple) {
            continue;
        }
        if (isNeedle) {
            if (pimple->getOpacity() != kUntouched || !GameOther::getIsClickRectNode(pimple, tip, int(small), false)) {
                continue;
            }
            if (icon) {
                // Each round moves the icon 10 out and 10 back, so three rounds add up to no shift
                // and take 0.63 seconds in all.
                auto* jiggle = engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(10, 10)),
                    engine::DelayTime::create(0.01f), engine::MoveBy::create(0.1f, Vec2(-10, -10)));
                icon->runAction(engine::Repeat::create(jiggle, 3));
            }
            // Besides blocking a second pop, this value lets the swab clean the mark at once,
            // without waiting for the pimple's fade to finish.
            pimple->setOpacity(kTouched);
            pimple->runAction(engine::FadeOut::create(kFeatureFadeSeconds));
            continue;
        }
        // The swab cleans only the marks of popped pimples.
        if (pimple->getOpacity() == kUntouched) {
            continue;
        }
        Node* mark = GameReaderManager::getNodeFromParent(spot, "_acne_mask");
        // The mark has its own opacity as progress, so it is cleaned once. Its hit size is ten
        // times the window scale, cut to a whole number: a scale of 0.85 gives 8.
        if (mark && mark->getOpacity() == kUntouched
            && GameOther::getIsClickRectNode(mark, tip, int(small * 10), false)) {
            mark->setOpacity(kTouched);
            mark->runAction(engine::FadeOut::create(kFeatureFadeSeconds));
        }
    }
}

void MaskMediator::toolsFuncQuebanFenpu(engine::Touch* touch)
{
    // The freckles are tested against the finger, while the dust below is placed at the icon's own
    // position.
    decodeQueBan(touch->getLocation());
    engine::Sprite* icon = getDropIcon();
    if (icon && icon->getParent()) {
        moveIconEffect(icon->getParent()->convertToWorldSpace(icon->getPosition()));
    }
}

void MaskMediator::decodeQueBan(const Vec2& point)
{
    Node* freckles = girlChild("freckles_mask");
    // The fade ends at 0 and nothing here raises it again, so later moves fail the 255 test and
    // the freckles stay gone.
    if (freckles && freckles->getOpacity() == kUntouched && GameOther::getIsClickNode(freckles, point)) {
        // Marked at once: two moves within one frame start one fade.
        freckles->setOpacity(kTouched);
        freckles->runAction(engine::FadeTo::create(kFreckleFadeSeconds, 0));
    }
}

void MaskMediator::toolsFuncFendi(engine::Touch* touch)
{
    moveIconEffect(MaskTips::puff(touch->getLocation(), getDropIcon()));
}

// Searches two levels below the girl: children whose names contain "brow", then the hairs inside
// them whose names contain it too. The first match in child order is plucked, not the one nearest
// to the point.
void MaskMediator::decodeZaMei(const Vec2& point, engine::Sprite* icon)
{
    Node* girl = getPlayerNode();
    if (!girl) {
        return;
    }
    // The plucked hair's sparkle joins the girl's children: walk a copy.
    const std::vector<Node*> groups = girl->getChildren();
    for (Node* group : groups) {
        if (!NodeName::contains(group->getName(), "brow")) {
            continue;
        }
        // This list needs no copy, because the sparkle is added to the group's parent and not to
        // the group.
        for (Node* hair : group->getChildren()) {
            if (hair->getOpacity() != kUntouched || !NodeName::contains(hair->getName(), "brow")
                || !GameOther::getIsClickRectNode(hair, point, kHairSquare, false)) {
                continue;
            }
            // Marked before the fade starts, so the next move passes over this hair and can pluck
            // another one under the same point.
            hair->setOpacity(kTouched);
            hair->runAction(
                engine::Sequence::create(engine::FadeOut::create(kFeatureFadeSeconds), engine::Hide::create()));
            if (auto* sparkle = engine::ParticleSystem::create(GameOther::getPlatformPlist("eyebrow"))) {
                group->getParent()->addChild(sparkle);
                sparkle->setPosition(hair->getPosition());
            }
            engine::log("123");
            GameSoundManager::getInstance()->playEffect(kPluckSound);
            if (icon) {
                const auto setPicture = [](const std::string& file) {
                    // The callback gets the icon from the action that runs on it, so no icon
                    // pointer is captured. The file name is captured by value, as it is used after
                    // this function has returned.
                    return engine::CallFunc::create([file](Node* tweezers) {
                        if (auto* sprite = dynamic_cast<engine::Sprite*>(tweezers)) {
                            sprite->setTexture(file);
                        }
                    });
                };
                // Shows the tweezers closed for 0.2 seconds and then open again; the first picture
                // change is part of the sequence too, so the order is kept.
                icon->runAction(engine::Sequence::create(
                    setPicture(kPinching), engine::DelayTime::create(kPinchSeconds), setPicture(kOpen)));
            }
            // Leaves both loops, so one move plucks one hair even where several overlap.
            return;
        }
    }
}
