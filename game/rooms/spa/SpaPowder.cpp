/*
 * Runs the dust effect and looping sound of the powder brush and the puff from pick-up to
 * put-down. Both tools share one sound and the room's icon effect, so a single putDown serves
 * either of them. Only the brush touches the face, through SpaSkinTools::fadeFreckles.
 */
#include "game/rooms/spa/SpaPowder.h"

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameSoundManager.h"
#include "game/rooms/spa/MaskMediator.h"
#include "game/rooms/spa/MaskTips.h"
#include "game/rooms/spa/SpaSkinTools.h"
#include "game/rooms/spa/SpaStage.h"

#include <string>

namespace {

const std::string kPowderSound = "fenpu.wav";

} // namespace

void SpaPowder::pickUpBrush(MaskMediator& room, engine::Touch* touch)
{
    GameSoundManager::getInstance()->playLoopEffect(kPowderSound);
    engine::Sprite* icon = room.getDropIcon();
    // The icon's position is in its parent's space and the effect needs a world point; with no
    // icon or no parent, the finger stands in.
    SpaStage::addIconEffect(room, "fenshua",
        icon && icon->getParent() ? icon->getParent()->convertToWorldSpace(icon->getPosition()) : touch->getLocation());
}

void SpaPowder::pickUpPuff(MaskMediator& room, engine::Touch* touch)
{
    GameSoundManager::getInstance()->playLoopEffect(kPowderSound);
    SpaStage::addIconEffect(room, "fendi", MaskTips::puffStart(touch->getLocation(), room.getDropIcon()));
}

void SpaPowder::moveBrush(MaskMediator& room, engine::Touch* touch)
{
    SpaSkinTools::fadeFreckles(room, touch->getLocation());
    engine::Sprite* icon = room.getDropIcon();
    // Unlike at pick-up there is no fallback to the finger: without a placed icon the dust stays
    // where it was.
    if (icon && icon->getParent()) {
        SpaStage::moveIconEffect(room, icon->getParent()->convertToWorldSpace(icon->getPosition()));
    }
}

void SpaPowder::movePuff(MaskMediator& room, engine::Touch* touch)
{
    SpaStage::moveIconEffect(room, MaskTips::puff(touch->getLocation(), room.getDropIcon()));
}

void SpaPowder::putDown(MaskMediator& room, engine::Touch*)
{
    SpaStage::removeIconEffect(room);
    GameSoundManager::getInstance()->stopLoopEffect(kPowderSound);
}
