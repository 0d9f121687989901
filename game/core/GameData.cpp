/*
 * Keeps the one GameData, made on first use and again after refreshInstance, and holds the two
 * resets that start the rooms' choices.
 */
#include "game/core/GameData.h"

#include "game/core/GameIdentity.h"

namespace {

GameData* instance = nullptr;

} // namespace

GameData::GameData()
    : appname("Glimmerade")
    , apppicname("glimmerade")
    , appurl(GameIdentity::kStoreLink)
    , bannerid(GameIdentity::kBannerId)
    , amobid(GameIdentity::kInterstitialId)
    , cbid(GameIdentity::kChartboostId)
    , cbsig(GameIdentity::kChartboostSignature)
    , mobilecoreid(GameIdentity::kMobileCoreId)
    , UACode(GameIdentity::kAnalyticsId)
{
}

GameData* GameData::getInstance()
{
    if (!instance) {
        instance = new GameData();
        // The makeup indices are still 0 here, so the hair is first set to 0 and then to 1 by
        // initMakeupData.
        instance->initDressupData();
        instance->initMakeupData();
    }
    return instance;
}

void GameData::refreshInstance()
{
    delete instance;
    instance = nullptr;
}

void GameData::initDressupData()
{
    // Makeup hair 3 becomes dress-up hair 3, while clothes chosen earlier are overwritten with
    // fixed values.
    setHairIndex(getHairIndex_makeup());
    setNecklaceIndex(getNecklaceIndex_makeup());
    setearringIndex(getEarringIndex_makeup());
    setDressIndex(1);
    setShoesIndex(1);
    setShangyiIndex(0);
    setKuziIndex(0);
    setShouchiIndex(0);
}

void GameData::initMakeupData()
{
    setHairIndex(1);
    // Only forgets the pointer; the picture is not released here.
    setMakeUpRender(nullptr);
    setNecklaceIndex(0);
    setearringIndex(0);
    setHairIndex_makeup(1);
    setNecklaceIndex_makeup(0);
    setEarringIndex_makeup(0);
}
