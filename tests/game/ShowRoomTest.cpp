/*
 * Plays touches on the dressed girl in the show room and checks where she ends up and which way
 * she faces. A drag carries her with the finger, and a touch that ends near its start mirrors her;
 * the sign of her x scale tells the two apart. Most checks use the centre of her body, the point
 * that a mirror leaves in place and that is held inside the window. The last suite fills the game
 * state before entry and reads back clothes, sounds and fireworks.
 */
#include "engine/particles/ParticleSystem.h"
#include "game/rooms/DressUpWardrobe.h"
#include "game/rooms/ShowMediator.h"
#include "tests/game/WardrobeRoomFixture.h"

namespace {

/// The show room; the girl's body covers x 180..480, y 120..960.
class ShowRoomTest : public WardrobeRoomFixture {
protected:
    // Inside her body but 40 below its centre at (330, 540), so grabbing her off centre is covered
    // too.
    static constexpr engine::Vec2 kOnGirl { 330, 500 };

    houseType startRoom() const override { return HOUSE_SHOW; }

    // Looked up afresh by tag at each call; null when there is no scene or the node has another
    // type.
    ShowMediator* room() const
    {
        return GameScene::gameScene ? dynamic_cast<ShowMediator*>(GameScene::gameScene->getChildByTag(1111)) : nullptr;
    }
    // Dereferences room() without a check, so the room must exist.
    engine::Node* girl() const override { return room()->getPlayerNode(); }
    /// The centre of the girl's body, where she is grabbed, in world points.
    engine::Vec2 bodyCentre() const { return host::worldCentre(*girlNode("girl_dressup")); }
};

// Two taps must bring back both the scale and the exact position, so turning her leaves no drift
// behind.
TEST_F(ShowRoomTest, TheGirl_IsTheRootGrilNode_AndATapOnHerMirrorsHer_ASecondTapBack)
{
    ASSERT_NE(room(), nullptr);
    ASSERT_EQ(girl()->getName(), "grilNode");
    const engine::Vec2 place = girl()->getPosition();
    const float scaleX = girl()->getScaleX();
    tap(kOnGirl);
    EXPECT_FLOAT_EQ(girl()->getScaleX(), -scaleX);
    EXPECT_EQ(room()->getClickTargetNode(), nullptr);
    tap(kOnGirl);
    EXPECT_FLOAT_EQ(girl()->getScaleX(), scaleX);
    EXPECT_EQ(girl()->getPosition(), place);
}

// One touch on the girl and whether it counts as a tap.
struct TapCase {
    const char* name;
    engine::Vec2 endOffset; ///< where the touch ends, from where it began, without moves in between
    bool mirrors;
};

void PrintTo(const TapCase& sample, std::ostream* out) { *out << sample.name; }

class ShowRoomTapTest : public ShowRoomTest, public ::testing::WithParamInterface<TapCase> { };

// The limit is strict and applies to each axis by itself: (19.5, -19.5) is about 27.6 points away
// and still mirrors, while 20 on one axis does not.
TEST_P(ShowRoomTapTest, ATouchOnTheGirl_MirrorsHerOnlyWhenItEndsWithin20PointsBothWays)
{
    const float scaleX = girl()->getScaleX();
    touchBegin(kOnGirl);
    touchEnd(kOnGirl + GetParam().endOffset);
    stepFrames(1);
    EXPECT_FLOAT_EQ(girl()->getScaleX(), GetParam().mirrors ? -scaleX : scaleX);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ShowRoomTapTest,
    ::testing::Values(TapCase { "Still", { 0, 0 }, true }, TapCase { "JustInsideBothWays", { 19.5f, -19.5f }, true },
        TapCase { "TwentyRight", { 20, 0 }, false }, TapCase { "TwentyDown", { 0, -20 }, false },
        TapCase { "TwentyLeftAndUp", { -20, 20 }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowRoomTest, ADrag_MovesTheGirlWithTheFinger_AndMirrorsHerOnlyWhenItEndsNearItsStart)
{
    const engine::Vec2 place = girl()->getPosition();
    const engine::Vec2 body = bodyCentre();
    const float scaleX = girl()->getScaleX();
    // Ends 100 points from its start, so she moves but is not mirrored.
    drag(kOnGirl, kOnGirl + engine::Vec2(100, 0), 0.5);
    EXPECT_EQ(girl()->getPosition(), place + engine::Vec2(100, 0));
    EXPECT_FLOAT_EQ(girl()->getScaleX(), scaleX);

    // Out and nearly back again: a tap as far as the mirror rule goes.
    const engine::Vec2 start = kOnGirl + engine::Vec2(100, 0);
    touchBegin(start);
    // Each move is measured from where the finger grabbed her, on top of the 100 points of the
    // first drag.
    touchMove(start + engine::Vec2(0, 150));
    EXPECT_EQ(girl()->getPosition(), place + engine::Vec2(100, 150));
    // Just the end of the touch counts for the mirror, not the 150 points travelled in between: 10
    // and 12 are both below 20.
    touchMove(start + engine::Vec2(10, -12));
    touchEnd();
    stepFrames(1);
    EXPECT_FLOAT_EQ(girl()->getScaleX(), -scaleX);
    EXPECT_EQ(bodyCentre(), body + engine::Vec2(110, -12)) << "turned where she was let go";
}

TEST_F(ShowRoomTest, ATap_TurnsTheGirlWhereSheStands_WhereverSheWasDragged)
{
    // The drags add up, as she is not put back between rounds: her centre stands at (330, 540),
    // then (230, 510), then (480, 550).
    for (const engine::Vec2 dragged : { engine::Vec2(0, 0), engine::Vec2(-100, -30), engine::Vec2(250, 40) }) {
        if (dragged != engine::Vec2(0, 0)) {
            drag(bodyCentre(), bodyCentre() + dragged, 0.3);
        }
        const engine::Vec2 standing = bodyCentre();
        // Read again each round, because the previous tap has flipped its sign.
        const float scaleX = girl()->getScaleX();
        tap(standing);
        EXPECT_FLOAT_EQ(girl()->getScaleX(), -scaleX);
        EXPECT_NEAR(bodyCentre().x, standing.x, 0.01f) << "dragged by " << dragged.x;
        EXPECT_NEAR(bodyCentre().y, standing.y, 0.01f) << "dragged by " << dragged.x;
    }
}

struct FarDrag {
    const char* name;
    engine::Vec2 by; ///< far past an edge of the 768 x 1024 window
    engine::Vec2 stopsAt; ///< where the body's centre is held, on that edge
    engine::Vec2 inward; ///< back into the window
};

void PrintTo(const FarDrag& sample, std::ostream* out) { *out << sample.name; }

class ShowRoomFarDragTest : public ShowRoomTest, public ::testing::WithParamInterface<FarDrag> { };

TEST_P(ShowRoomFarDragTest, ADragPastAnEdge_KeepsHerBodysCentreOnScreen_SoSheCanBeGrabbedAgain)
{
    const FarDrag& far = GetParam();
    // The axes are held separately. Up and right would take the centre to (1530, 2040), and it
    // stops at (768, 1024); a drag to the left leaves y at 540.
    drag(kOnGirl, kOnGirl + far.by, 0.5);
    const engine::Vec2 held = bodyCentre();
    EXPECT_NEAR(held.x, far.stopsAt.x, 0.01f);
    EXPECT_NEAR(held.y, far.stopsAt.y, 0.01f);

    // A tenth of the way inward puts the finger inside the window. After the left drag the centre
    // is at (0, 540), the grab at (20, 540), and she must end at (200, 540).
    const engine::Vec2 grab = held + far.inward * 0.1f;
    drag(grab, grab + far.inward, 0.3);
    // She follows at once by the full distance, so the part of the first drag beyond the edge must
    // not be remembered.
    EXPECT_NEAR(bodyCentre().x, held.x + far.inward.x, 0.01f);
    EXPECT_NEAR(bodyCentre().y, held.y + far.inward.y, 0.01f);
    EXPECT_EQ(room()->getClickTargetNode(), nullptr);
}

// The body's centre starts at (330, 540); the finger grabs her at (330, 500).
INSTANTIATE_TEST_SUITE_P(Edges, ShowRoomFarDragTest,
    ::testing::Values(FarDrag { "Left", { -900, 0 }, { 0, 540 }, { 200, 0 } },
        FarDrag { "Right", { 900, 0 }, { 768, 540 }, { -200, 0 } },
        FarDrag { "Down", { 0, -1500 }, { 330, 0 }, { 0, 300 } },
        FarDrag { "UpAndRight", { 1200, 1500 }, { 768, 1024 }, { -200, -300 } }),
    [](const auto& info) { return std::string(info.param.name); });

// x 620 is right of her body, which ends at 480, so neither the drag nor the tap grabs her.
TEST_F(ShowRoomTest, ATouchBesideTheGirl_NeitherMovesNorMirrorsHer)
{
    const engine::Vec2 place = girl()->getPosition();
    const float scaleX = girl()->getScaleX();
    drag({ 620, 500 }, { 600, 300 }, 0.3);
    tap({ 620, 500 });
    EXPECT_EQ(girl()->getPosition(), place);
    EXPECT_FLOAT_EQ(girl()->getScaleX(), scaleX);
    EXPECT_EQ(room()->getClickTargetNode(), nullptr);
}

// A finger the menu took is the room's too (it claimed it), but the girl follows only the finger that grabbed her.
TEST_F(ShowRoomTest, AMenuFinger_NeitherMovesNorDropsTheGirlTheOtherHolds)
{
    // Stands in for the menu: it claims touches above y 1000, which covers the first finger and
    // not the one on the girl.
    RoomHostHooks::menuButton
        = [](MenuLayer*, engine::Touch* touch, bool, bool, bool) { return touch->getLocation().y > 1000; };
    const engine::Vec2 place = girl()->getPosition();
    const float scaleX = girl()->getScaleX();
    // The menu's finger comes first, so the girl's finger is the second one down.
    touchBegin({ 50, 1010 }, 1);
    touchBegin(kOnGirl);
    touchMove({ 60, 1012 }, 1);
    EXPECT_EQ(girl()->getPosition(), place);
    touchEnd(1);
    // Lifting the menu's finger must not clear the target that the other finger holds.
    EXPECT_EQ(room()->getClickTargetNode(), girl()) << "still in the other hand";

    touchMove(kOnGirl + engine::Vec2(100, 0));
    EXPECT_EQ(girl()->getPosition(), place + engine::Vec2(100, 0));
    touchEnd();
    stepFrames(1);
    EXPECT_EQ(room()->getClickTargetNode(), nullptr);
    // Her finger was lifted 100 points from its start, so this is no tap.
    EXPECT_FLOAT_EQ(girl()->getScaleX(), scaleX);
}

TEST_F(ShowRoomTest, WithoutAFacePicture_TheFaceNodeKeepsItsOwnPicture)
{
    engine::Sprite* face = girlNode("girlface_kongbai_dressup");
    // A chosen face would be laid on as a child, so none may exist here.
    EXPECT_EQ(face->getChildrenCount(), 0u);
    EXPECT_EQ(face->getTexture()->getFileName(), "brivane/dressup/girl/girlface_kongbai_dressup.png");
}

class ShowRoomEntryTest : public ShowRoomTest {
protected:
    // Fills the shared game state that the room reads on entry. The two pieces checked as
    // touming.png below are not set here.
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
    // The index goes straight into the file name: hair 5 gives hair5_dressup.png.
    EXPECT_EQ(worn(DressUpWardrobe::Hair), "brivane/dressup/hair_dress/hair5_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Necklace), "brivane/dressup/necklace_dress/necklace2_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Earring), "brivane/dressup/earring_dress/earring3_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Dress), "brivane/dressup/dress_dress/dress2_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Shoes), "brivane/dressup/shoes_dress/shoes4_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Shouchi), "brivane/dressup/shouchi_dress/shouchi5_dressup.png");
    EXPECT_EQ(worn(DressUpWardrobe::Shangyi), "touming.png");
    EXPECT_EQ(worn(DressUpWardrobe::Kuzi), "touming.png");
    // The dress, the earrings and the held item.
    EXPECT_EQ(countAudioCalls("playEffect", "liftbutton.mp3"), 3u);
    size_t fireworks = 0;
    for (const engine::Node* child : room()->getChildren()) {
        // Adds 1 for each child that is a particle system.
        fireworks += dynamic_cast<const engine::ParticleSystem*>(child) != nullptr;
    }
    EXPECT_EQ(fireworks, 1u);
    EXPECT_EQ(countAudioCalls("playEffect", "buttonclothes.mp3"), 1u);
}

} // namespace
