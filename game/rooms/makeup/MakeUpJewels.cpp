/*
 * Puts hair, jewels and eye looks on the girl, either from a choice in the open list or from what
 * the game state has kept. choose() changes the picture and records the choice; wearKept() reads
 * the kept numbers back and passes them to dressUp(). No nodes are created: only textures of
 * sprites already there change.
 */
#include "game/rooms/makeup/MakeUpJewels.h"

#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/DropMediator.h"
#include "game/framework/GameOther.h"
#include "game/rooms/makeup/MakeUpItems.h"

#include <cstdio>

using engine::Node;
using engine::Sprite;

void MakeUpJewels::choose(Node* girl, Node* face, Sprite* icon, int index)
{
    const MakeUpItemList* items = MakeUpItems::find(DropMediator::_curListType);
    // Leaving here, before the sound, means a bad index or a type without a list changes nothing.
    if (!items || index < 0 || index >= items->count) {
        return;
    }
    GameSoundManager::getInstance()->playEffect("liftbutton.mp3");
    Node* parent = items->onFace ? face : girl;
    Sprite* worn = parent ? GameReaderManager::getSpriteFromParent(parent, std::string(items->node)) : nullptr;
    if (worn) {
        worn->setTexture(items->wornPicture(index));
    }
    // Recorded even when no sprite was found to show the item.
    items->writeRecord(*GameData::getInstance(), index);
    GameOther::changeGRAYNodeToWhite(worn);
    GameOther::changeGRAYNodeToWhite(icon);
}

void MakeUpJewels::wearKept(Node* girl)
{
    GameData* data = GameData::getInstance();
    const struct {
        int type;
        int index;
    } worn[] = { { 2, data->getHairIndex() }, { 3, data->getearringIndex() }, { 4, data->getNecklaceIndex() } };
    for (const auto& [type, index] : worn) {
        // Hair is always worn; a jewel only when one is chosen.
        if (type == 2 || index != 0) {
            const MakeUpItemList* items = MakeUpItems::find(type);
            // The kept index is already a picture number, so it fills the pattern unchanged,
            // without the shift wornPicture() makes for hair.
            dressUp(girl, std::string(items->node), std::string(items->wornPattern), index, false);
        }
    }
}

void MakeUpJewels::dressUp(
    Node* girl, const std::string& nodeName, const std::string& pattern, int index, bool withSound)
{
    if (withSound) {
        GameSoundManager::getInstance()->playEffect("liftbutton.mp3");
    }
    Sprite* node = girl ? GameReaderManager::getSpriteFromParent(girl, nodeName) : nullptr;
    if (!node) {
        return;
    }
    char file[160];
    std::snprintf(file, sizeof file, pattern.c_str(), index);
    node->setTexture(std::string(file));
}
