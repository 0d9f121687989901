/*
 * Writes the state as one JSON object on two levels: the shared statics at the top and the
 * GameData values in a nested "data" object.
 */
#include "game/app/GameStateDump.h"

#include "engine/base/JsonWriter.h"
#include "game/core/GameData.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartScene.h"

std::string gameStateJson()
{
    // Makes the game data if there is none yet, so a dump before any play shows the defaults: 1
    // for HairIndex, ShoesIndex, DressIndex and HairIndex_makeup, 0 for the other indices.
    GameData* data = GameData::getInstance();
    engine::JsonWriter json;
    json.beginObject();
    json.key("houseIndex").value(int(GameScene::_houseIndex));
    json.key("isSound").value(StartScene::isSound);
    json.key("menuOffY").value(double(GameScene::menuOffY));
    json.key("isMenuTouch").value(GameOther::isMenuTouch);
    json.key("isPauseSound").value(GameSoundManager::getInstance()->getIsPauseSound());
    json.key("data").beginObject();
    // Only whether a picture is held is written, as an address would differ from run to run.
    json.key("MakeUpRender").value(data->getMakeUpRender() != nullptr);
    // The array's order is the output order, and the keys keep the accessors' uneven capitals.
    const std::pair<const char*, int> indices[] = {
        { "HairIndex", data->getHairIndex() },
        { "ShoesIndex", data->getShoesIndex() },
        { "NecklaceIndex", data->getNecklaceIndex() },
        { "earringIndex", data->getearringIndex() },
        { "DressIndex", data->getDressIndex() },
        { "ShangyiIndex", data->getShangyiIndex() },
        { "KuziIndex", data->getKuziIndex() },
        { "ShouchiIndex", data->getShouchiIndex() },
        { "HairIndex_makeup", data->getHairIndex_makeup() },
        { "EarringIndex_makeup", data->getEarringIndex_makeup() },
        { "NecklaceIndex_makeup", data->getNecklaceIndex_makeup() },
    };
    for (const auto& [name, value] : indices) {
        json.key(name).value(value);
    }
    json.endObject();
    json.endObject();
    return json.str();
}
