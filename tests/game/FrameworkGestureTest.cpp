/*
 * Drives a shelf with simulated fingers and checks how a press becomes a tap, a scroll or a drag.
 * A press picks a click target; holding for kHoldFrames or lifting the finger upwards makes it the
 * drop target too, while an earlier release is a tap and can make a tool hop. The hooks list holds
 * the shelf's calls in order, and the two targets show whether it is still busy. Touch calls run a
 * frame of their own, which the frame counts allow for. Later tests add a second finger and the
 * room menu, which is offered a touch before the shelf.
 */
#include "tests/game/FrameworkShelfFixture.h"

#include <gtest/gtest.h>

using engine::Vec2;

namespace {

using FrameworkGestureTest = FrameworkShelfTest;

TEST_F(FrameworkGestureTest, HoldStill_DragsTheToolOnTheTwelfthFrame)
{
    openShelf();
    touchBegin(centreOf("pencil1"));
    // touchBegin was frame 1, so this reaches frame 11 and the single step below frame 12, when
    // the hold fires.
    stepFrames(kHoldFrames - 2);
    EXPECT_EQ(shelf().getDropTargetNode(), nullptr);
    EXPECT_TRUE(node("pencil1").isVisible());

    stepFrames(1);
    EXPECT_EQ(shelf().getDropTargetNode(), &node("pencil1"));
    EXPECT_FALSE(node("pencil1").isVisible());
    EXPECT_FALSE(isShadowVisible("pencil1"));
    ASSERT_NE(shelf().getDropIcon(), nullptr);
    EXPECT_EQ(shelf().getDropIcon()->getPosition(), centreOf("pencil1"));
    EXPECT_EQ(shelf().hooks, (std::vector<std::string> { "autoDrop", "dropBegin" }));
}

// A finger move from the tool's centre, and whether a drag is on right after the move and again
// once the hold time is over. The tool is a name given to pencil1, so the position and size stay
// the same from case to case.
struct MoveCase {
    const char* label;
    const char* tool;
    // True asks for an upward lift before a move can drag; false lets a sideways or downward move
    // drag as well.
    bool liftRule;
    Vec2 move;
    bool dragsAtMove;
    bool dragsAtHold;
};
void PrintTo(const MoveCase& sample, std::ostream* out) { *out << sample.label; }

class FrameworkMoveRuleTest : public FrameworkShelfTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(FrameworkMoveRuleTest, MoveDrags_OnlyByTheLiftRule)
{
    const MoveCase& sample = GetParam();
    node("pencil1").setName(sample.tool);
    shelf().setIsDropHeight(sample.liftRule);
    openShelf();
    const Vec2 start = centreOf(sample.tool);
    touchBegin(start);
    touchMove(start + sample.move);
    // A drag seen here was started by the move itself; one first seen after the frames below came
    // from the hold timer. Up50KeepsTheHold is of the second kind: 50 is not more than 50, and x
    // is unchanged, so the hold lives on. ContainerNever keeps x as well, yet its name rules out
    // both ways.
    EXPECT_EQ(shelf().getDropTargetNode() != nullptr, sample.dragsAtMove);
    stepFrames(kHoldFrames);
    EXPECT_EQ(shelf().getDropTargetNode() != nullptr, sample.dragsAtHold);
}

// More than 50 points up and less than 50 sideways; a move that changes x and y ends the hold, one that keeps
// x exactly does not.
INSTANTIATE_TEST_SUITE_P(Moves, FrameworkMoveRuleTest,
    ::testing::Values(MoveCase { "Up51", "pencil1", true, { 0, 51 }, true, true },
        MoveCase { "Up50KeepsTheHold", "pencil1", true, { 0, 50 }, false, true },
        MoveCase { "Right49Up60", "pencil1", true, { 49, 60 }, true, true },
        MoveCase { "Left49Up60", "pencil1", true, { -49, 60 }, true, true },
        MoveCase { "Right50Up60EndsTheHold", "pencil1", true, { 50, 60 }, false, false },
        MoveCase { "DownEndsTheHold", "pencil1", true, { 30, -60 }, false, false },
        MoveCase { "AnyMoveWithoutTheLiftRule", "pencil1", false, { 30, -60 }, true, true },
        MoveCase { "PlasterAnyWay", "chuangketieon1", true, { 30, -60 }, true, true },
        MoveCase { "ContainerNever", "blush_box1", true, { 0, 60 }, false, false },
        MoveCase { "BottleNever", "eyeliner_bottle3", true, { 0, 60 }, false, false }),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FrameworkGestureTest, HorizontalMove_ScrollsTheShelfAndKeepsTheHold)
{
    openShelf();
    const Vec2 start = centreOf("pencil1");
    touchBegin(start);
    touchMove(start + Vec2(-150, 0));
    EXPECT_FLOAT_EQ(strip()->getPositionX(), -150);
    // Begin and move took two frames, so these 10 make 12, the frame on which the hold fires. The
    // move left y alone and so did not end the hold.
    stepFrames(kHoldFrames - 2);
    EXPECT_EQ(shelf().getDropTargetNode(), &node("pencil1"));
    // The drag's start snaps the strip: 150 points past page 0 is page 1.
    EXPECT_EQ(shelf().getCurrentPage(), 1);
}

struct GestureCase {
    const char* name;
    // The answer given at the press, where autoDrop is recorded; false stops the gesture there, so
    // neither a lift nor a hold can start a drag.
    bool pressAnswer;
    // The answer given when a lift is about to become a drag, where drop is recorded; with false
    // no dropBegin follows.
    bool liftAnswer;
    std::vector<Vec2> moves; // finger offsets from the tool's centre, one frame each
    int holdFrames; // frames held still after the moves
    std::vector<std::string> hooks; // consecutive repeats collapsed
};
void PrintTo(const GestureCase& sample, std::ostream* out) { *out << sample.name; }

class FrameworkHookOrderTest : public FrameworkShelfTest, public ::testing::WithParamInterface<GestureCase> { };

TEST_P(FrameworkHookOrderTest, Hooks_ComeInGestureOrder)
{
    const GestureCase& sample = GetParam();
    shelf().pressAnswer = sample.pressAnswer;
    shelf().liftAnswer = sample.liftAnswer;
    openShelf();
    const Vec2 start = centreOf("pencil1");
    touchBegin(start);
    for (const Vec2& move : sample.moves) {
        touchMove(start + move);
    }
    stepFrames(sample.holdFrames);
    touchEnd();
    // Gives a hop or a flight back time to land before the targets are checked; a hook called late
    // would show up in the list as well.
    stepFrames(kHopFrames);

    std::vector<std::string> hooks;
    // How often a hook repeats in a row is not compared. A hook that came back after another one
    // would still appear twice.
    for (const std::string& hook : shelf().hooks) {
        if (hooks.empty() || hooks.back() != hook) {
            hooks.push_back(hook);
        }
    }
    EXPECT_EQ(hooks, sample.hooks);
    EXPECT_EQ(shelf().getClickTargetNode(), nullptr);
    EXPECT_EQ(shelf().getDropTargetNode(), nullptr);
}

// In Lift the first move of 60 points starts the drag without waiting for the hold, and the later
// moves give dropMove. HoldAcrossAPage runs 1 + 1 + 11 = 13 frames, one more than the hold needs,
// and reports the page after dropBegin. The two refusals stop at the hook that answered false.
INSTANTIATE_TEST_SUITE_P(Gestures, FrameworkHookOrderTest,
    ::testing::Values(GestureCase { "Lift", true, true, { { 0, 60 }, { 0, 120 }, { 10, 200 } }, 0,
                          { "autoDrop", "drop", "dropBegin", "dropMove", "dropEnd" } },
        GestureCase {
            "HoldAcrossAPage", true, true, { { -150, 0 } }, 11, { "autoDrop", "dropBegin", "page 1", "dropEnd" } },
        GestureCase { "Tap", true, true, {}, 0, { "autoDrop", "end pencil1" } },
        GestureCase { "PressRefused", false, true, { { 0, 60 } }, 11, { "autoDrop" } },
        GestureCase { "LiftRefused", true, false, { { 0, 60 } }, 0, { "autoDrop", "drop" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameworkGestureTest, Tap_HopsWithJumpSoundAndRefusesTouchesUntilItLands)
{
    openShelf();
    const Vec2 home = node("pencil1").getPosition();
    tap(centreOf("pencil1"));
    EXPECT_EQ(shelf().hooks, (std::vector<std::string> { "autoDrop", "end pencil1" }));
    EXPECT_EQ(effectsPlayed("jump.mp3"), 1);
    EXPECT_FALSE(isShadowVisible("pencil1"));
    // The release counts as the hop's first frame, so this is the middle of the hop, with the tool
    // at its top, 10 points up.
    stepFrames(kHopFrames / 2 - 1);
    EXPECT_NEAR(node("pencil1").getPositionY(), home.y + 10, 0.01);

    stepFrames(kHopFrames / 2 - 1);
    touchBegin(centreOf("brush1")); // the hop's last frame: still refused
    touchEnd();
    // Still the two hooks of the tap: a refused press does not even reach autoDrop.
    EXPECT_EQ(shelf().hooks.size(), 2u);
    EXPECT_EQ(node("pencil1").getPosition(), home);
    EXPECT_TRUE(isShadowVisible("pencil1"));

    touchBegin(centreOf("brush1"));
    EXPECT_EQ(clickTargetName(), "brush1");
}

TEST_F(FrameworkGestureTest, ContainerTap_MakesTheNearestToolHopAndFlashesTheContainer)
{
    openShelf();
    tap(centreOf("blush_box1"));
    // No "end" hook comes for the container, unlike for a tapped tool or bottle. It stays the
    // click target until the tool that hops in its place has landed.
    EXPECT_EQ(shelf().hooks, (std::vector<std::string> { "autoDrop" }));
    EXPECT_EQ(effectsPlayed("jump.mp3"), 1);
    EXPECT_GT(node("brush1").getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node("pencil1").getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(isShadowVisible("brush1"));
    EXPECT_NE(node("blush_box1").getColor(), engine::Color3B::white());
    EXPECT_EQ(clickTargetName(), "blush_box1");

    stepFrames(kHopFrames);
    EXPECT_TRUE(isShadowVisible("brush1"));
    EXPECT_EQ(shelf().getClickTargetNode(), nullptr);
}

struct PressCase {
    const char* label;
    const char* cover; // the name of the picture lying over the top of pencil1
    Vec2 point;
    const char* picked; // the click target, "" for a refused touch
};
void PrintTo(const PressCase& sample, std::ostream* out) { *out << sample.label; }

class FrameworkPressTest : public FrameworkShelfTest, public ::testing::WithParamInterface<PressCase> { };

// The point (100, 140) lies in both the cover and pencil1, so the picked name tells whether the
// cover took the press or let it through. (100, 62) is below pencil1's lower edge at 70, on the
// shadow, which is not picked.
TEST_P(FrameworkPressTest, Press_PicksTheTopmostNodeThatTakesTouches)
{
    const PressCase& sample = GetParam();
    node("noclick").setName(sample.cover);
    openShelf();
    touchBegin(sample.point);
    EXPECT_EQ(clickTargetName(), sample.picked);
}

// The cover spans (80..120, 110..150) over pencil1 (85..115, 70..150); its shadow lies below it.
INSTANTIATE_TEST_SUITE_P(Presses, FrameworkPressTest,
    ::testing::Values(PressCase { "ThroughNoclick", "noclick", { 100, 140 }, "pencil1" },
        PressCase { "ThroughYingzi", "yingzi", { 100, 140 }, "pencil1" },
        PressCase { "ThroughDish", "dish3_mask", { 100, 140 }, "pencil1" },
        PressCase { "ThroughPouchPan", "pouch_pan4_mask", { 100, 140 }, "pencil1" },
        PressCase { "OtherCoverTakesIt", "lid", { 100, 140 }, "lid" },
        PressCase { "ShadowRefused", "noclick", { 100, 62 }, "" },
        PressCase { "TableTop", "noclick", { 400, 180 }, "zhuomian_mask" },
        PressCase { "OffTheShelf", "noclick", { 400, 600 }, "" }),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FrameworkGestureTest, HoldTimer_LeavesBoxesOnTheShelf)
{
    openShelf();
    for (const char* box : { "eyeliner_bottle3", "blush_box1" }) {
        touchBegin(centreOf(box));
        stepFrames(2 * kHoldFrames);
        EXPECT_EQ(shelf().getDropTargetNode(), nullptr) << box;
        EXPECT_TRUE(node(box).isVisible()) << box;
        touchEnd();
        // Lets a hop set off by this box end, so that the next press is not refused.
        stepFrames(kHopFrames);
    }
    // Held and let go in place, the bottle still counts as a tap.
    EXPECT_EQ(shelf().hooks[1], "end eyeliner_bottle3");
}

TEST_F(FrameworkGestureTest, BottleTap_PencilsHopBringsThePencilsShadowBack)
{
    openShelf();
    tap(centreOf("eyeliner_bottle3"));
    // The bottle is flashing, so it does not hop itself and the shelf is free again at once.
    EXPECT_EQ(shelf().getClickTargetNode(), nullptr);
    EXPECT_FALSE(isShadowVisible("eyeliner_pencil3"));
    stepFrames(kHopFrames);
    EXPECT_TRUE(isShadowVisible("eyeliner_pencil3"));
}

TEST_F(FrameworkGestureTest, HopEnd_LeavesTheGestureBegunSinceAlone)
{
    openShelf();
    tap(centreOf("eyeliner_bottle3"));
    // The pencil set hopping by the bottle is still in the air when brush1 is picked up. Its
    // landing falls into that drag and must neither clear the click target nor show brush1's
    // shadow.
    stepFrames(5);
    holdToDrag("brush1");
    ASSERT_EQ(shelf().getDropTargetNode(), &node("brush1"));

    stepFrames(kHopFrames);
    EXPECT_EQ(clickTargetName(), "brush1");
    EXPECT_FALSE(isShadowVisible("brush1"));
    releaseAway();
    stepFrames(kFlyBackFrames);
    EXPECT_TRUE(isShadowVisible("brush1"));
    EXPECT_EQ(shelf().getClickTargetNode(), nullptr);
}

TEST_F(FrameworkGestureTest, ShelfWithoutStrip_PressedNodeDoesNotLockTheShelf)
{
    // The strip goes by its name, so renaming it leaves the shelf without one.
    strip()->setName("not_a_strip");
    openShelf();
    // Two rounds, because a shelf left locked by the first press would refuse the second.
    for (int press = 0; press < 2; ++press) {
        touchBegin({ 400, 180 });
        EXPECT_EQ(clickTargetName(), "zhuomian_mask");
        stepFrames(2 * kHoldFrames);
        EXPECT_EQ(shelf().getDropTargetNode(), nullptr);
        touchEnd();
        EXPECT_EQ(shelf().getClickTargetNode(), nullptr);
    }
}

TEST_F(FrameworkGestureTest, HoldTimer_SurvivesASecondFingerThatLifted)
{
    openShelf();
    touchBegin(centreOf("pencil1"));
    auto& dispatcher = engine::EventDispatcher::getInstance();
    dispatcher.queueTouch(engine::TouchPhase::Began, 1, { 400, 600 });
    stepFrames(1);
    dispatcher.queueTouch(engine::TouchPhase::Ended, 1, { 400, 600 });
    // With 1 + 1 + 12 frames since the first touch the hold time is over, and the other finger's
    // lift must not have stopped the timer.
    stepFrames(kHoldFrames);
    EXPECT_EQ(shelf().getDropTargetNode(), &node("pencil1"));
    EXPECT_NE(shelf().getDropIcon(), nullptr);
}

TEST_F(FrameworkGestureTest, SecondFingerDuringTheHold_LeavesThePickUpToTheFingerOnTheTool)
{
    openShelf();
    const Vec2 start = centreOf("pencil1");
    touchBegin(start);
    touchBegin({ 400, 600 }, 1);
    stepFrames(kHoldFrames - 2);
    // Two begins and 10 frames make 12, so the timer has just fired. The icon has to start under
    // the first finger, not at (400, 600) where the latest touch began.
    ASSERT_EQ(shelf().getDropTargetNode(), &node("pencil1"));
    EXPECT_EQ(shelf().getDropIcon()->getPosition(), start);
    touchMove(start + Vec2(0, 80));
    EXPECT_EQ(shelf().getDropIcon()->getPosition(), start + Vec2(0, 80));
}

// A finger the menu took is the shelf's too (it claimed it), but it is no part of the tool's gesture.
class FrameworkMenuFingerTest : public FrameworkShelfTest {
protected:
    static constexpr Vec2 kOnTheMenu { 50, 950 };
    void SetUp() override
    {
        FrameworkShelfTest::SetUp();
        // Stands in for the room menu: it takes a touch above y 900 and declines the others, so
        // kOnTheMenu at 950 is taken.
        RoomHostHooks::menuButton
            = [](MenuLayer*, engine::Touch* touch, bool, bool, bool) { return touch->getLocation().y > 900; };
    }
};

TEST_F(FrameworkMenuFingerTest, MenuFingerThatWanders_KeepsTheHoldOfTheOther)
{
    openShelf();
    const Vec2 start = centreOf("pencil1");
    touchBegin(kOnTheMenu, 1);
    touchBegin(start);
    // Changes both x and y, which would end the hold if this finger were the one on the tool.
    touchMove(kOnTheMenu + Vec2(300, -10), 1);
    EXPECT_FLOAT_EQ(strip()->getPositionX(), 0) << "the menu finger does not scroll the shelf";
    stepFrames(kHoldFrames);
    ASSERT_EQ(shelf().getDropTargetNode(), &node("pencil1"));
    EXPECT_EQ(shelf().getDropIcon()->getPosition(), start);
}

TEST_F(FrameworkMenuFingerTest, MenuFingerThatLifts_LeavesTheDragInTheOtherHand)
{
    openShelf();
    const Vec2 start = centreOf("pencil1");
    touchBegin(kOnTheMenu, 1);
    holdToDrag("pencil1");
    ASSERT_EQ(shelf().getDropTargetNode(), &node("pencil1"));
    touchEnd(1);
    // Long enough for a flight back: had the menu finger's lift ended the drag, the pencil would
    // be on the shelf again by now.
    stepFrames(kFlyBackFrames);
    EXPECT_EQ(shelf().getDropTargetNode(), &node("pencil1"));
    EXPECT_FALSE(node("pencil1").isVisible()) << "the pencil is still in the hand";
    touchMove(start + Vec2(0, 100));
    touchEnd();
    EXPECT_EQ(shelf().hooks, (std::vector<std::string> { "autoDrop", "dropBegin", "dropMove", "dropEnd" }));
}

TEST_F(FrameworkGestureTest, Menu_IsOfferedEveryTouchBeginFirst)
{
    struct Offer {
        bool closeFirst, showPrevious, showNext;
    };
    std::vector<Offer> offers;
    // No menu layer, no previous arrow, but a next arrow; the first offer has to pass on these two
    // flags unchanged.
    RoomHostHooks::roomMenu = [] { return RoomHostHooks::RoomMenu { nullptr, false, true }; };
    RoomHostHooks::menuButton = [&offers](MenuLayer*, engine::Touch* touch, bool closeFirst, bool previous, bool next) {
        offers.push_back({ closeFirst, previous, next });
        return touch->getLocation().y > 900;
    };
    int jiaziOffers = 0;
    ShelfDescription withClips = bothRoomsShelf();
    // Runs for touches the menu has declined: the count is 0 after the first tap, 1 after the
    // second and 2 after the third. The last tap falls into the hop and reaches neither the menu
    // nor this.
    withClips.touchPrelude = [&jiaziOffers](engine::Touch*) { ++jiaziOffers; };
    shelf().describeShelf(withClips);
    openShelf();

    tap({ 50, 950 }); // the menu takes it
    EXPECT_TRUE(shelf().hooks.empty());
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_FALSE(offers[0].closeFirst);
    EXPECT_FALSE(offers[0].showPrevious);
    EXPECT_TRUE(offers[0].showNext);
    EXPECT_EQ(jiaziOffers, 0);

    tap({ 400, 600 }); // nothing there: offered again with close-first, to close an open menu
    ASSERT_EQ(offers.size(), 3u);
    // The repeated offer sets both arrow flags, even though roomMenu reports no previous arrow.
    EXPECT_TRUE(offers[2].closeFirst && offers[2].showPrevious && offers[2].showNext);
    EXPECT_EQ(jiaziOffers, 1);

    tap(centreOf("pencil1")); // declined, so the shelf takes it; the hop then keeps the menu out
    EXPECT_EQ(offers.size(), 4u);
    tap({ 50, 950 });
    EXPECT_EQ(offers.size(), 4u);
    EXPECT_EQ(jiaziOffers, 2);
}

} // namespace
