/*
 * Paints face masks onto one layer of the girl, washes them off and lets the gem mask steam away.
 * Picking a tool up registers the layer and a picture with DrawImageManager and starts a looping
 * sound; moves then feed it tool tips converted to the layer's space. Putting a tool down stops
 * the sound, while the stroke itself is ended by MaskMediator afterwards. The layer's picture and
 * the manager's canvas are separate state, so clearing has to reset both.
 */
#include "game/rooms/spa/SpaMasks.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/paint/DrawImageManager.h"
#include "game/rooms/spa/MaskMediator.h"
#include "game/rooms/spa/MaskTips.h"
#include "game/rooms/spa/SpaEyePieces.h"
#include "game/rooms/spa/SpaStage.h"

using engine::Node;
using engine::Vec2;

namespace {

const std::string kMaskLayer = "mianmo_kongbai";
// Serves as the starting picture of each mask stroke, as the picture the shower paints with, and
// as the name under which clear finds the canvas.
const std::string kBlank = "brivane/mask/mianmo_kongbai.png";
const std::string kSpongeMask = "brivane/mask/mask1.png";
const std::string kBrushMask = "brivane/mask/mask2.png";
const std::string kGemMask = "brivane/mask/mask3.png";
const std::string kMaskSound = "mianmo.mp3";
const std::string kShowerSound = "penshui.mp3";
// Masks are dabbed, not stroked: no fill-in between touch points.
constexpr int kBrushRadius = 30;
constexpr bool kFillIn = false;
constexpr float kSteamFadeSeconds = 2.0f;

// The manager works in the layer's own coordinates, so the world point is converted first. Without
// the layer the move is ignored.
void paintAt(Node* girl, const Vec2& world)
{
    if (engine::Sprite* layer = GameReaderManager::getSpriteFromParent(girl, kMaskLayer)) {
        DrawImageManager::getInstance()->onMovedTouch(layer->convertToNodeSpace(world), true);
    }
}

void beginMask(MaskMediator& room, const std::string& mask, engine::Touch* touch)
{
    SpaMasks::beginStroke(room, kMaskLayer, kBlank, mask, DRAWTYPE_COPY, kBrushRadius, kFillIn, kMaskSound, touch);
}

} // namespace

// The canvas has to be registered before the first touch is passed on. The sound starts even when
// the sprite is not found, so the put-down step must stop the same sound in either case.
void SpaMasks::beginStroke(MaskMediator& room, const std::string& spriteName, const std::string& initName,
    const std::string& drawName, DRAWTYPE drawType, int radius, bool isAuto, const std::string& sound,
    engine::Touch* touch)
{
    engine::Sprite* layer = GameReaderManager::getSpriteFromParent(room.getPlayerNode(), spriteName);
    DrawImageManager* paint = DrawImageManager::getInstance();
    paint->addDrawImage(layer, initName, drawName, "", drawType, radius, isAuto);
    if (layer) {
        paint->onBeganTouch(layer->convertToNodeSpace(touch->getLocation()));
    }
    if (!sound.empty()) {
        GameSoundManager::getInstance()->playLoopEffect(sound);
    }
}

void SpaMasks::pickUpSponge(MaskMediator& room, engine::Touch* touch)
{
    beginMask(room, kSpongeMask, touch);
    SpaStage::closeEyes();
}

void SpaMasks::pickUpMaskBrush(MaskMediator& room, engine::Touch* touch)
{
    beginMask(room, kBrushMask, touch);
    SpaStage::closeEyes();
}

void SpaMasks::pickUpGemMask(MaskMediator& room, engine::Touch* touch)
{
    // Has to come before beginMask: done later, it would wipe the canvas of the stroke that has
    // just begun. It also stops steam left from the gem mask before.
    clear(room);
    beginMask(room, kGemMask, touch);
    engine::Sprite* icon = room.getDropIcon();
    Vec2 start = MaskTips::gemStart(touch->getLocation(), icon);
    if (icon && icon->getParent()) {
        start = icon->getParent()->convertToWorldSpace(start);
    }
    SpaStage::addIconEffect(room, "shachong", start);
    SpaStage::closeEyes();
}

void SpaMasks::pickUpShower(MaskMediator& room, engine::Touch* touch)
{
    engine::log("add pentou par");
    // Uses the same layer and canvas name as the masks, with the blank as its picture, so it
    // washes off whichever mask is there.
    beginStroke(room, kMaskLayer, kBlank, kBlank, DRAWTYPE_CLEAR, kBrushRadius, kFillIn, kShowerSound, touch);
    SpaEyePieces::slideSlicesOff(room);
    SpaStage::addIconEffect(room, "penshui", MaskTips::tipB(touch->getLocation(), room.getDropIcon()));
    // Stays after slideSlicesOff, which opens the eyes even when no slice was on them.
    SpaStage::closeEyes();
}

void SpaMasks::paint(MaskMediator& room, engine::Touch* touch)
{
    paintAt(room.getPlayerNode(), MaskTips::tipA(touch->getLocation(), room.getDropIcon()));
}

// One tip serves both calls, which keeps the glitter exactly where the paint lands.
void SpaMasks::paintWithGlitter(MaskMediator& room, engine::Touch* touch)
{
    const Vec2 tip = MaskTips::tipA(touch->getLocation(), room.getDropIcon());
    SpaStage::moveIconEffect(room, tip);
    paintAt(room.getPlayerNode(), tip);
}

void SpaMasks::wash(MaskMediator& room, engine::Touch* touch)
{
    const Vec2 tip = MaskTips::tipB(touch->getLocation(), room.getDropIcon());
    SpaStage::moveIconEffect(room, tip);
    paintAt(room.getPlayerNode(), tip);
}

void SpaMasks::putDownMask(MaskMediator&, engine::Touch*)
{
    GameSoundManager::getInstance()->stopLoopEffect(kMaskSound);
    SpaStage::openEyes();
}

void SpaMasks::putDownShower(MaskMediator& room, engine::Touch*)
{
    GameSoundManager::getInstance()->stopLoopEffect(kShowerSound);
    SpaStage::removeIconEffect(room);
    SpaStage::openEyes();
}

void SpaMasks::putDownGemMask(MaskMediator& room, engine::Touch*)
{
    SpaStage::openEyes();
    SpaStage::removeIconEffect(room);
    GameSoundManager::getInstance()->stopLoopEffect(kMaskSound);
    steamAway(room);
}

// Resetting only the sprite's texture would leave the old mask on the canvas, to show up again
// with the next stroke. The room keeps its steam reference, so a later clear simply stops the same
// system once more.
void SpaMasks::clear(MaskMediator& room)
{
    if (engine::ParticleSystem* steam = room.getSteamEffect()) {
        steam->stopSystem();
    }
    if (engine::Sprite* layer = GameReaderManager::getSpriteFromParent(room.getPlayerNode(), kMaskLayer)) {
        layer->setTexture(kBlank);
    }
    DrawImageManager::getInstance()->clearDrawImage(kBlank);
}

void SpaMasks::steamAway(MaskMediator& room)
{
    engine::Sprite* layer = GameReaderManager::getSpriteFromParent(room.getPlayerNode(), kMaskLayer);
    if (!layer) {
        return;
    }
    // Cancels a fade still running from an earlier gem mask. If one began 1.5 s ago, its end would
    // otherwise clear the layer 0.5 s into the new 2 s fade.
    layer->stopAllActions();
    // An earlier steam cloud drifts on where it is; only the newest is stopped by a clear.
    room.setSteamEffect(engine::ParticleSystem::create(GameOther::getPlatformPlist("zhenglianqi")));
    // The mask fades and is cleared even if no steam could be created.
    if (engine::ParticleSystem* steam = room.getSteamEffect()) {
        steam->setScale(GameOther::getWindwoWidthScale());
        room.addChild(steam);
        steam->resetSystem();
        steam->setPosition(
            layer->getParent() ? layer->getParent()->convertToWorldSpace(layer->getPosition()) : layer->getPosition());
    }
    // Runs on the layer rather than the room, and finds the room through the static pointer only
    // when the fade ends, so the callback holds no reference to a room that may be gone.
    layer->runAction(
        engine::Sequence::create(engine::FadeOut::create(kSteamFadeSeconds), engine::CallFunc::create([](Node* faded) {
            // The room may have gone while the mask faded; the layer then is already reset.
            if (MaskMediator* spa = MaskMediator::makeupMediatorInstance) {
                clear(*spa);
            }
            // The fade ends at opacity 0; unless it is put back, later masks would be painted on
            // an invisible layer.
            faded->setOpacity(SpaStage::kUntouched);
        })));
}
