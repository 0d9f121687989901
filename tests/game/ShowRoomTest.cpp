/*
 * Tests the show room: how the girl answers touches, and how she is dressed when the room opens.
 * Touches go through the fixture to fixed points on or beside her, and the checks read her
 * position and the sign of her horizontal scale. A touch can both drag and mirror her, since the
 * mirror rule looks at where the touch ends and not at the way there. The entry tests put clothing
 * indices into the shared game state first and then compare the pictures worn and the sounds
 * played.
 */
#include "engine/particles/ParticleSystem.h"
#include "game/rooms/DressUpWardrobe.h"
#include "game/rooms/ShowMediator.h"
#include "tests/game/WardrobeRoomFixture.h"

namespace {

/// The show room; the girl's body covers x 180..480, y 120..960.
class ShowRoomTest : public WardrobeRoomFixture {
protected:
    static constexpr engine::Vec2 kOnGirl { 330, 500 };

    houseType startRoom() const override { return HOUSE_SHOW; }

    ShowMediator* room() const
    {
        // Null when there is no scene, or when the child with this tag is of another type.
        return GameScene::gameScene ? dynamic_cast<ShowMediator*>(GameScene::gameScene->getChildByTag(1111)) : nullptr;
    }
    // Follows room() without a check, so it may be called only while the show room is up.
    engine::Node* girl() const override { return room()->getPlayerNode(); }
};

TEST_F(ShowRoomTest, TheGirl_IsTheRootGrilNode_AndATapOnHerMirrorsHer_ASecondTapBack)
{
    ASSERT_NE(room(), nullptr);
    ASSERT_EQ(girl()->getName(), "grilNode");
    const engine::Vec2 place = girl()->getPosition();
    const float scaleX = girl()->getScaleX();
    tap(kOnGirl);
    // Mirroring flips the sign of the horizontal scale and keeps its size, so a second flip
    // restores the first value exactly.
    EXPECT_FLOAT_EQ(girl()->getScaleX(), -scaleX);
    EXPECT_EQ(room()->getClickTargetNode(), nullptr);
    tap(kOnGirl);
    EXPECT_FLOAT_EQ(girl()->getScaleX(), scaleX);
    EXPECT_EQ(girl()->getPosition(), place);
}

struct TapCase {
    const char* name;
    engine::Vec2 endOffset; ///< where the touch ends, from where it began, without moves in between
    bool mirrors;
};

void PrintTo(const TapCase& sample, std::ostream* out) { *out << sample.name; }

class ShowRoomTapTest : public ShowRoomTest, public ::testing::WithParamInterface<TapCase> { };

TEST_P(ShowRoomTapTest, ATouchOnTheGirl_MirrorsHerOnlyWhenItEndsWithin20PointsBothWays)
{
    const float scaleX = girl()->getScaleX();
    touchBegin(kOnGirl);
    // The touch ends elsewhere without a move, so this tests the end point alone and no drag.
    touchEnd(kOnGirl + GetParam().endOffset);
    stepFrames(1);
    EXPECT_FLOAT_EQ(girl()->getScaleX(), GetParam().mirrors ? -scaleX : scaleX);
}

// The limit itself is outside: 19.5 points still mirror, 20 do not. One axis at the limit is
// enough to prevent it, and the sign of the offset does not matter.
INSTANTIATE_TEST_SUITE_P(Offsets, ShowRoomTapTest,
    ::testing::Values(TapCase { "Still", { 0, 0 }, true }, TapCase { "JustInsideBothWays", { 19.5f, -19.5f }, true },
        TapCase { "TwentyRight", { 20, 0 }, false }, TapCase { "TwentyDown", { 0, -20 }, false },
        TapCase { "TwentyLeftAndUp", { -20, 20 }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowRoomTest, ADrag_MovesTheGirlWithTheFinger_AndMirrorsHerOnlyWhenItEndsNearItsStart)
{
    const engine::Vec2 place = girl()->getPosition();
    const float scaleX = girl()->getScaleX();
    drag(kOnGirl, kOnGirl + engine::Vec2(100, 0), 0.5);
    EXPECT_EQ(girl()->getPosition(), place + engine::Vec2(100, 0));
    EXPECT_FLOAT_EQ(girl()->getScaleX(), scaleX);

    // Out and nearly back again: a tap as far as the mirror rule goes.
    const engine::Vec2 start = kOnGirl + engine::Vec2(100, 0);
    touchBegin(start);
    touchMove(start + engine::Vec2(0, 150));
    EXPECT_EQ(girl()->getPosition(), place + engine::Vec2(100, 150));
    touchMove(start + engine::Vec2(10, -12));
    touchEnd();
    stepFrames(1);
    // She follows the finger's whole offset from its start: 100 + 10 across and -12 up, with
    // nothing left of the 150 in between. That end is within 20 points both ways, so she is
    // mirrored as well.
    EXPECT_EQ(girl()->getPosition(), place + engine::Vec2(110, -12));
    EXPECT_FLOAT_EQ(girl()->getScaleX(), -scaleX);
}

TEST_F(ShowRoomTest, ATouchBesideTheGirl_NeitherMovesNorMirrorsHer)
{
    const engine::Vec2 place = girl()->getPosition();
    const float scaleX = girl()->getScaleX();
    // Both ends lie right of x 480, where her body stops.
    drag({ 620, 500 }, { 600, 300 }, 0.3);
    tap({ 620, 500 });
    EXPECT_EQ(girl()->getPosition(), place);
    EXPECT_FLOAT_EQ(girl()->getScaleX(), scaleX);
    EXPECT_EQ(room()->getClickTargetNode(), nullptr);
}

TEST_F(ShowRoomTest, WithoutAFacePicture_TheFaceNodeKeepsItsOwnPicture)
{
    engine::Sprite* face = girlNode("girlface_kongbai_dressup");
    EXPECT_EQ(face->getChildrenCount(), 0u);
    EXPECT_EQ(face->getTexture()->getFileName(), "brivane/dressup/girl/girlface_kongbai_dressup.png");
}

class ShowRoomEntryTest : public ShowRoomTest {
protected:
    // The values have to be in the game state before the room is entered, since entry is what
    // reads them.
    void prepare() const override
    {
        GameData* data = GameData::getInstance();
        data->setHairIndex(5);
        data->setNecklaceIndex(2);
        data->setearringIndex(3);
        data->setDressIndex(2);
        data->setShoesIndex(4);
        data->setShouchiIndex(5);
    }
};

TEST_F(ShowRoomEntryTest, Entry_DressesTheGirlFromTheGameState_NecklaceAndShoesWithoutASound)
{
    EXPECT_EQ(worn(DressUpWardrobe::Hair), "brivane/dressup/hair_dress/hair5_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Necklace), "brivane/dressup/necklace_dress/necklace2_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Earring), "brivane/dressup/earring_dress/earring3_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Dress), "brivane/dressup/dress_dress/dress2_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Shoes), "brivane/dressup/shoes_dress/shoes4_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Shouchi), "brivane/dressup/shouchi_dress/shouchi5_dressup.png");
    // No index was set for these two kinds, so they show the placeholder picture.
    EXPECT_EQ(worn(DressUpWardrobe::Shangyi), "touming.png");
    EXPECT_EQ(worn(DressUpWardrobe::Kuzi), "touming.png");
    // The dress, the earrings and the held item.
    EXPECT_EQ(countAudioCalls("playEffect", "liftbutton.mp3"), 3u);
    size_t fireworks = 0;
    for (const engine::Node* child : room()->getChildren()) {
        // The comparison counts as 1 or 0, so the sum is the number of particle systems directly
        // under the room.
        fireworks += dynamic_cast<const engine::ParticleSystem*>(child) != nullptr;
    }
    EXPECT_EQ(fireworks, 1u);
    EXPECT_EQ(countAudioCalls("playEffect", "buttonclothes.mp3"), 1u);
}

} // namespace
