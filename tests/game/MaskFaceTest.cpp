/*
 * Drives the mask room by touch and checks what its tools do to the girl's face: slices and
 * patches on the eyes, pimples, brow hairs, freckles and the eyes' own state. A typical test picks
 * a tool up from its shelf page, carries it or its working tip to a point, asserts while the
 * finger is still down, then puts it down and steps time until the fades and flights have ended.
 * The girl's nodes, the shelf tools and the room's drag icon are shared state, so later gestures
 * in a test build on what earlier ones left. The parameterized suites run one gesture over a table
 * of tools or drop points.
 */
#include "game/effects/GameEffectLayer.h"
#include "tests/game/MaskRoomFixture.h"

#include <gmock/gmock.h>

using engine::Vec2;

namespace {

// The eyes lie symmetrically about the nose's x: 384 - 79 = 305 and 384 + 79 = 463.
constexpr Vec2 kLeftEye { 305, 660 };
constexpr Vec2 kRightEye { 463, 660 };
constexpr Vec2 kNose { 384, 590 };

// One place to carry the lemon slice to; laidOn decides the expected value of nearly all the
// checks in the test.
struct SliceDrop {
    const char* where;
    Vec2 finger;
    bool laidOn;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SliceDrop.
void PrintTo(const SliceDrop& drop, std::ostream* out) { *out << drop.where; }

class MaskSliceTest : public MaskRoomTest, public ::testing::WithParamInterface<SliceDrop> { };

} // namespace

TEST_P(MaskSliceTest, LemonSlice_IsLaidOnlyWhenItMeetsAnEyeArea)
{
    const SliceDrop& drop = GetParam();
    pickUp(2, "lemon1_mask");
    carryTo(drop.finger);
    engine::Node* slice = girl("lemon1_mask");
    // Checked before the finger lifts: the slice is laid on by the carrying itself, and the drag
    // icon goes at that moment.
    EXPECT_EQ(slice->isVisible(), drop.laidOn);
    EXPECT_EQ(eyesClosed(), drop.laidOn);
    EXPECT_EQ(countAudioCalls("playEffect", "tiedongxi.mp3"), drop.laidOn ? 1u : 0u);
    EXPECT_EQ(room()->getDropIcon() == nullptr, drop.laidOn);
    if (drop.laidOn) {
        // The slice has its own place on the left eye, whichever eye area it met.
        EXPECT_EQ(slice->getPosition(), Vec2(305, 662));
    }

    putDown();
    EXPECT_EQ(tool(2, "lemon1_mask")->isVisible(), !drop.laidOn) << "back on the shelf unless it was laid on";
    EXPECT_EQ(room()->getDropTargetNode(), nullptr);
}

// The generator turns `where` into the test's name, so each string must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drops, MaskSliceTest,
    ::testing::Values(SliceDrop { "OverTheNose", kNose, false }, SliceDrop { "OnTheLeftEye", kLeftEye, true },
        SliceDrop { "OnTheRightEye", kRightEye, true }),
    [](const auto& info) { return std::string(info.param.where); });

TEST_F(MaskRoomTest, ShowerPickUp_SlidesTheSlicesOff_AndLeavesOneStillSlidingAlone)
{
    pickUp(2, "lemon1_mask");
    carryTo(kLeftEye);
    putDown();
    pickUp(2, "lemon2_mask");
    carryTo(kRightEye);
    putDown();
    ASSERT_TRUE(girl("lemon1_mask")->isVisible());
    ASSERT_TRUE(girl("lemon2_mask")->isVisible());

    pickUp(1, "shower1_mask");
    // The pick-up alone starts the slide, with a single action on each slice, and the shelf tools
    // show again while the slices are still moving.
    for (const char* name : { "lemon1_mask", "lemon2_mask" }) {
        EXPECT_EQ(girl(name)->getNumberOfRunningActions(), 1u) << name << " slides off";
        EXPECT_TRUE(tool(2, name)->isVisible());
    }
    EXPECT_TRUE(eyesClosed()) << "closed again for the shower";
    putDown();

    // Picked up again while the slices are still on their way: they are left to finish.
    stepFrames(6);
    // Sampled in mid-slide. The second pick-up runs frames too, so an undisturbed slide must end
    // up lower and the tool larger; a restart would throw both back towards their starting values.
    const float sliding = girl("lemon1_mask")->getPositionY();
    const float growing = tool(2, "lemon1_mask")->getScale();
    pickUp(1, "shower1_mask");
    EXPECT_LT(girl("lemon1_mask")->getPositionY(), sliding);
    EXPECT_GT(tool(2, "lemon1_mask")->getScale(), growing) << "its tool goes on growing, not from 0";
    putDown();

    stepSeconds(1.0);
    for (const char* name : { "lemon1_mask", "lemon2_mask" }) {
        EXPECT_FALSE(girl(name)->isVisible());
        EXPECT_FLOAT_EQ(tool(2, name)->getScale(), 1.0f);
    }
    // The slice is moved back after it has been hidden, so a later lemon can be laid on from the
    // right place.
    EXPECT_EQ(girl("lemon1_mask")->getPosition(), Vec2(305, 662)) << "back in its place for next time";
}

TEST_F(MaskRoomTest, OnePatch_DoesNothingMore_TheSecondTakesBothAwayWithTheShadows)
{
    pickUp(4, "pouch4_mask");
    carryTo(kLeftEye);
    putDown();
    // Five seconds is well past the wait and fade that the second patch sets off below, so a
    // sequence wrongly started by one patch would show here.
    stepSeconds(5.0);
    EXPECT_TRUE(girl("pouch4_mask")->isVisible());
    EXPECT_EQ(girl("pouch4_mask")->getOpacity(), 255);
    EXPECT_EQ(girl("pouch_mask")->getOpacity(), 255);
    EXPECT_EQ(room()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(eyesClosed());

    pickUp(4, "pouch_4_mask");
    carryTo(kRightEye);
    // Stops short of the one-second wait. The frames that putDown() runs then carry time past it,
    // which is why the shadow is already fading at the check after it.
    stepSeconds(0.9);
    EXPECT_EQ(girl("pouch_mask")->getOpacity(), 255) << "waits a second first";
    putDown();
    EXPECT_LT(girl("pouch_mask")->getOpacity(), 255);
    EXPECT_TRUE(girl("pouch_4_mask")->isVisible());
    stepSeconds(2.5);
    EXPECT_FALSE(girl("pouch4_mask")->isVisible());
    EXPECT_FALSE(girl("pouch_4_mask")->isVisible());
    EXPECT_EQ(girl("pouch_mask")->getOpacity(), 0);
    EXPECT_FALSE(eyesClosed());
    EXPECT_TRUE(tool(4, "pouch4_mask")->isVisible());
    // The tool is visible before it is full size, so its scale needs this extra second.
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(tool(4, "pouch_4_mask")->getScale(), 1.0f);
}

TEST_F(MaskRoomTest, Swab_LeavesTheMarkOfAnUnpoppedPimple_AndCleansItOncePopped)
{
    engine::Node* spot = GameReaderManager::getNodeFromParent(girl("acne"), "acne3");
    engine::Node* pimple = GameReaderManager::getNodeFromParent(spot, "acne_mask");
    engine::Node* mark = GameReaderManager::getNodeFromParent(spot, "_acne_mask");
    const Vec2 at = host::worldCentre(*mark);

    pickUp(3, "mianqian3_mask");
    settle();
    moveTip(&MaskTips::tipC, at);
    moveTip(&MaskTips::tipC, at + Vec2(2, 2));
    EXPECT_EQ(mark->getOpacity(), 255);
    // Catches a fade that has been started but has not yet lowered the opacity.
    EXPECT_EQ(mark->getNumberOfRunningActions(), 0u);
    putDown();

    pickUp(3, "acne_needle3_mask");
    settle();
    moveTip(&MaskTips::tipC, at);
    EXPECT_LT(pimple->getOpacity(), 255) << "popped: fading";
    EXPECT_EQ(room()->getDropIcon()->getNumberOfRunningActions(), 1u) << "the popper jiggles";
    // A second touch on the same spot while the pimple fades must not stack another fade on it.
    moveTip(&MaskTips::tipC, at + Vec2(1, 0));
    EXPECT_EQ(pimple->getNumberOfRunningActions(), 1u) << "popped once";
    putDown();
    stepSeconds(1.0);
    EXPECT_EQ(pimple->getOpacity(), 0);

    // The same swab at the same point as before; only the popped pimple differs, so that is what
    // lets the mark fade.
    pickUp(3, "mianqian3_mask");
    settle();
    moveTip(&MaskTips::tipC, at);
    EXPECT_LT(mark->getOpacity(), 255);
    putDown();
    stepSeconds(1.0);
    EXPECT_EQ(mark->getOpacity(), 0);
}

TEST_F(MaskRoomTest, Tweezers_PluckOneHairPerMove_AndEachHairOnce)
{
    engine::Node* brow = girl("brow1_mask");
    engine::Node* first = GameReaderManager::getNodeFromParent(brow, "brow1_mask_hair1");
    engine::Node* second = GameReaderManager::getNodeFromParent(brow, "brow1_mask_hair2");
    // Between the two first hairs: the 30-point square meets both.
    const Vec2 between = (host::worldCentre(*first) + host::worldCentre(*second)) / 2;
    // Counts all the children of the brow's parent, not just sparkles; only the difference of one
    // after the pluck matters.
    const size_t sparkles = girl("brow1_mask")->getParent()->getChildrenCount();

    pickUp(3, "browclipper3_mask");
    settle();
    moveTip(&MaskTips::tipC, between);
    EXPECT_LT(first->getOpacity(), 255);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(countAudioCalls("playEffect", "jianzi.mp3"), 1u);
    EXPECT_EQ(room()->getDropIcon()->getTexture()->getFileName(), "brivane/mask/page3/browclipper_3_mask.png");
    EXPECT_EQ(brow->getParent()->getChildrenCount(), sparkles + 1) << "a sparkle where the hair was";

    // The first hair is still fading but no longer counts, so the next move takes the second one.
    moveTip(&MaskTips::tipC, between + Vec2(1, 0));
    EXPECT_LT(second->getOpacity(), 255);
    EXPECT_EQ(countAudioCalls("playEffect", "jianzi.mp3"), 2u);

    // The offset alternates 0, 1, 0, 1, so the tip keeps shifting while both hairs stay in reach.
    for (int move = 0; move < 4; ++move) {
        moveTip(&MaskTips::tipC, between + Vec2(float(move % 2), 0));
    }
    EXPECT_EQ(countAudioCalls("playEffect", "jianzi.mp3"), 2u) << "nothing left there to pluck";
    // The plucking picture is brief: twelve frames later the icon shows its usual one again.
    stepFrames(12);
    EXPECT_EQ(room()->getDropIcon()->getTexture()->getFileName(), "brivane/mask/page3/browclipper3_mask.png");
    putDown();
    stepSeconds(1.0);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}

TEST_F(MaskRoomTest, PowderBrush_FadesTheFrecklesOnce_ThePuffOnlyDusts)
{
    engine::Node* freckles = girl("freckles_mask");
    pickUp(5, "puff5_mask");
    EXPECT_TRUE(isLooping("fenpu.wav"));
    settle();
    carryTo(host::worldCentre(*freckles));
    EXPECT_EQ(freckles->getOpacity(), 255);
    const auto& effects = GameEffectLayer::getInstance()->getEffects();
    ASSERT_FALSE(effects.empty());
    engine::Sprite* puff = room()->getDropIcon();
    const engine::ParticleSystem& system = *effects.back().system;
    // The system's position is in its parent's space. Going through world space into the puff's
    // own space lets a plain rectangle from (0, 0) to the content size do the test, however the
    // icon is turned or scaled.
    const Vec2 dust = puff->convertToNodeSpace(system.getParent()->convertToWorldSpace(system.getPosition()));
    EXPECT_TRUE(engine::Rect(Vec2(), puff->getContentSize()).containsPoint(dust))
        << "the dust comes from the puff, at " << dust.x << ", " << dust.y << " in its picture";
    putDown();
    EXPECT_FALSE(isLooping("fenpu.wav"));

    pickUp(5, "brush5_mask");
    carryTo(host::worldCentre(*freckles));
    EXPECT_LT(freckles->getOpacity(), 255);
    // Even moves go 8 points left of finger_ and odd ones 8 points right, brushing back and forth
    // while the first fade is still running.
    for (int move = 0; move < 10; ++move) {
        moveFinger(finger_ + Vec2(move % 2 ? 8.0f : -8.0f, 0));
    }
    EXPECT_EQ(freckles->getNumberOfRunningActions(), 1u) << "one fade, not one per move";
    putDown();
    stepSeconds(2.0);
    EXPECT_EQ(freckles->getOpacity(), 0);
}

namespace {

// Pairs a tool with the function that computes its working point and the spot in its picture where
// that point should fall.
struct DrawnTip {
    int page;
    const char* tool;
    TipFunction tipOf;
    Vec2 inPicture; // where the picture is drawn to work, from its bottom-left corner
};

void PrintTo(const DrawnTip& drawn, std::ostream* out) { *out << drawn.tool; }

class MaskTipTest : public MaskRoomTest, public ::testing::WithParamInterface<DrawnTip> { };

} // namespace

TEST_P(MaskTipTest, WorkingPoint_LandsOnTheDrawnTip)
{
    const DrawnTip& drawn = GetParam();
    pickUp(drawn.page, drawn.tool);
    settle();
    engine::Sprite* icon = room()->getDropIcon();
    const Vec2 tip = drawn.tipOf(finger_, icon);
    // The icon's own transform carries the picture point to the world, so its turn and scale are
    // included; the computed tip must agree within 1 point on each axis.
    const Vec2 onPicture = icon->convertToWorldSpace(drawn.inPicture);
    EXPECT_NEAR(tip.x, onPicture.x, 1.0f);
    EXPECT_NEAR(tip.y, onPicture.y, 1.0f);
    putDown();
}

// Tools that share a tip function are listed separately because one formula has to fit each of
// their pictures: tipA serves three different points, tipC the same point for three tools.
INSTANTIATE_TEST_SUITE_P(Tools, MaskTipTest,
    ::testing::Values(DrawnTip { 1, "spone1_mask", &MaskTips::tipA, { 47.5f, 102.6f } },
        DrawnTip { 1, "shower1_mask", &MaskTips::tipB, { 45, 126 } },
        DrawnTip { 2, "brush2_mask", &MaskTips::tipA, { 26.4f, 170 } },
        DrawnTip { 3, "acne_needle3_mask", &MaskTips::tipC, { 0, 30 } },
        DrawnTip { 3, "mianqian3_mask", &MaskTips::tipC, { 0, 30 } },
        DrawnTip { 3, "browclipper3_mask", &MaskTips::tipC, { 0, 30 } },
        DrawnTip { 4, "baoshi4_mask", &MaskTips::tipA, { 35, 112 } },
        DrawnTip { 5, "puff5_mask", &MaskTips::puff, { 56, 88 } }),
    [](const auto& info) { return std::string(info.param.tool); });

TEST_F(MaskRoomTest, MissingGirlNodes_LeaveTheirStepsUndone)
{
    // Taken away before any tool is picked up, so each gesture below meets a node that is already
    // gone.
    for (const char* name : { "mianmo_kongbai", "acne", "lemon1_mask", "freckles_mask" }) {
        girl(name)->removeFromParent();
    }
    pickUp(1, "spone1_mask");
    settle();
    moveTip(&MaskTips::tipA, { 384, 790 });
    putDown();
    pickUp(1, "shower1_mask");
    carryTo({ 400, 500 });
    putDown();

    pickUp(2, "lemon1_mask");
    carryTo(kLeftEye);
    // With no slice to show, the drop is not accepted: the icon stays on the finger and the tool
    // returns to the shelf on release.
    EXPECT_NE(room()->getDropIcon(), nullptr) << "no slice to lay on";
    putDown();
    EXPECT_TRUE(tool(2, "lemon1_mask")->isVisible());

    pickUp(3, "acne_needle3_mask");
    carryTo({ 400, 500 });
    putDown();
    pickUp(5, "brush5_mask");
    carryTo(kNose);
    putDown();
    EXPECT_EQ(room()->getDropTargetNode(), nullptr);
    // The shower closes the eyes when it is picked up, so this also shows that they opened again
    // afterwards.
    EXPECT_FALSE(eyesClosed());
}

namespace {

// A shelf container to tap and the different tool on the same page that should react.
struct ContainerTap {
    int page;
    const char* container;
    const char* hopper;
};

void PrintTo(const ContainerTap& c, std::ostream* out) { *out << c.container; }

class MaskContainerTest : public MaskRoomTest, public ::testing::WithParamInterface<ContainerTap> { };

} // namespace

TEST_P(MaskContainerTest, TapOnAContainer_MakesTheToolBesideItHop)
{
    const ContainerTap& c = GetParam();
    showPage(c.page);
    tap(host::worldCentre(*tool(c.page, c.container)));
    // Read straight after the tap, while the hop is still running as the tool's only action.
    EXPECT_EQ(tool(c.page, c.hopper)->getNumberOfRunningActions(), 1u) << c.hopper << " hops";
    EXPECT_EQ(countAudioCalls("playEffect", "jump.mp3"), 1u);
}

// Page 5 has two containers, so its two rows also check that each one moves its own tool.
INSTANTIATE_TEST_SUITE_P(Shelf, MaskContainerTest,
    ::testing::Values(ContainerTap { 1, "bottle1_mask", "spone1_mask" },
        ContainerTap { 2, "bottle2_mask", "brush2_mask" }, ContainerTap { 3, "qudouye3_mask", "acne_needle3_mask" },
        ContainerTap { 5, "bottle5_mask", "brush5_mask" }, ContainerTap { 5, "puffbox5_mask", "puff5_mask" }),
    [](const auto& info) { return std::string(info.param.container); });
