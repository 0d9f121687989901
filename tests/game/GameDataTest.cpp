/*
 * Checks the game's shared record of choices: its defaults, what the two init calls reset or carry
 * over, and the form of its identity texts. The record is a singleton, so each test starts from a
 * refreshed instance and leaves a fresh one behind. The dress-up and makeup rooms keep separate
 * indices for hair and jewellery, and the init tests pin down how one set feeds the other.
 */
#include "game/core/GameData.h"

#include <gtest/gtest.h>

namespace {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { GameData::refreshInstance(); }
    void TearDown() override { GameData::refreshInstance(); }
};

TEST_F(GameDataTest, FirstInstance_HasTheDefaultsOfBothRooms)
{
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getHairIndex(), 1);
    EXPECT_EQ(data->getShoesIndex(), 1);
    EXPECT_EQ(data->getDressIndex(), 1);
    EXPECT_EQ(data->getNecklaceIndex(), 0);
    EXPECT_EQ(data->getearringIndex(), 0);
    EXPECT_EQ(data->getShangyiIndex(), 0);
    EXPECT_EQ(data->getKuziIndex(), 0);
    EXPECT_EQ(data->getShouchiIndex(), 0);
    EXPECT_EQ(data->getHairIndex_makeup(), 1);
    EXPECT_EQ(data->getNecklaceIndex_makeup(), 0);
    EXPECT_EQ(data->getEarringIndex_makeup(), 0);
    EXPECT_EQ(data->getMakeUpRender(), nullptr);
    EXPECT_EQ(data->getappname(), "Glimmerade");
    EXPECT_EQ(data->getapppicname(), "glimmerade");
}

TEST_F(GameDataTest, IdentityTexts_HaveTheirStatedForms)
{
    GameData* data = GameData::getInstance();
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test. The texts below are checked by length alone.
    EXPECT_EQ(data->getappurl().rfind("https://", 0), 0u);
    EXPECT_EQ(data->getappurl().size(), 79u);
    EXPECT_EQ(data->getbannerid().size(), 38u);
    EXPECT_EQ(data->getamobid().size(), 38u);
    EXPECT_EQ(data->getcbid().size(), 24u);
    EXPECT_EQ(data->getcbsig().size(), 40u);
    EXPECT_EQ(data->getmobilecoreid().size(), 29u);
    EXPECT_EQ(data->getUACode().size(), 14u);
}

TEST_F(GameDataTest, InitDressupData_StartsFromTheMakeupChoices)
{
    GameData* data = GameData::getInstance();
    // Hair 3 and necklace 2 must be carried over from the makeup side, while dress 5 and kuzi 4
    // fall back to their defaults, 1 and 0.
    data->setHairIndex_makeup(3);
    data->setNecklaceIndex_makeup(2);
    data->setDressIndex(5);
    data->setKuziIndex(4);
    data->initDressupData();
    EXPECT_EQ(data->getHairIndex(), 3);
    EXPECT_EQ(data->getNecklaceIndex(), 2);
    EXPECT_EQ(data->getearringIndex(), 0);
    EXPECT_EQ(data->getDressIndex(), 1);
    EXPECT_EQ(data->getShoesIndex(), 1);
    EXPECT_EQ(data->getKuziIndex(), 0);
}

TEST_F(GameDataTest, InitMakeupData_AlsoResetsTheDressupHairAndJewellery)
{
    GameData* data = GameData::getInstance();
    data->setHairIndex(4);
    data->setNecklaceIndex(3);
    data->setearringIndex(2);
    data->setHairIndex_makeup(4);
    int stand_in = 0; // only compared, never used as a texture
    // The address is not a real texture, so initMakeupData passes here only if it drops the
    // pointer without using or releasing what it points to.
    data->setMakeUpRender(reinterpret_cast<engine::RenderTexture*>(&stand_in));
    data->initMakeupData();
    EXPECT_EQ(data->getHairIndex(), 1);
    EXPECT_EQ(data->getNecklaceIndex(), 0);
    EXPECT_EQ(data->getearringIndex(), 0);
    EXPECT_EQ(data->getHairIndex_makeup(), 1);
    EXPECT_EQ(data->getMakeUpRender(), nullptr);
}

TEST_F(GameDataTest, RefreshInstance_StartsAgainFromTheDefaults)
{
    GameData::getInstance()->setShoesIndex(7);
    GameData::refreshInstance();
    // The instance is fetched again because a pointer taken before the refresh may no longer be
    // valid.
    EXPECT_EQ(GameData::getInstance()->getShoesIndex(), 1);
}

} // namespace
