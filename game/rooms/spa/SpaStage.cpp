/*
 * Gives the spa tools short ways to the girl's nodes, her eyes and the effect on the drag icon.
 * The eyes go through RoomHostHooks, so this code needs no scene class.
 */
#include "game/rooms/spa/SpaStage.h"

#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/effects/GameEffectLayer.h"
#include "game/framework/GameOther.h"
#include "game/framework/RoomHostHooks.h"
#include "game/rooms/spa/MaskMediator.h"

engine::Node* SpaStage::girlChild(MaskMediator& room, const std::string& name)
{
    return GameReaderManager::getNodeFromParent(room.getPlayerNode(), name);
}

void SpaStage::closeEyes() { RoomHostHooks::setGirlEyesClosed(true); }

void SpaStage::openEyes() { RoomHostHooks::setGirlEyesClosed(false); }

void SpaStage::addIconEffect(MaskMediator& room, const std::string& name, const engine::Vec2& position)
{
    GameEffectLayer::getInstance()->addParticleSystemQuad(
        GameOther::getPlatformPlist(name), room.getDropIcon(), position, &room, false, 0);
}

void SpaStage::moveIconEffect(MaskMediator& room, const engine::Vec2& position)
{
    GameEffectLayer::getInstance()->moveParticleSystemQuad(room.getDropIcon(), position);
}

// The effect is found by the icon alone, so this must run while the room still returns the icon
// the effect was added with.
void SpaStage::removeIconEffect(MaskMediator& room)
{
    GameEffectLayer::getInstance()->removeParticleSystemQuad(room.getDropIcon());
}
