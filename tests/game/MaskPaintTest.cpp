/*
 * Plays the spa room with scripted fingers and judges the result by the pixels of the mask canvas,
 * the layer's texture, the looping sounds and the girl's eyes. A test usually picks a tool up,
 * lets the drag icon settle, places its working point with moveTip, puts it down and steps a paint
 * tick before reading alpha. An alpha of 1 means blank, 255 full paint. The last two tests remove
 * the room's controller in mid-work and check what is left behind.
 */
#include "tests/game/MaskRoomFixture.h"

#include <gmock/gmock.h>

using engine::Vec2;

namespace {

// Inside the mask's face oval, clear of its eye and mouth holes.
constexpr Vec2 kForehead { 384, 790 };
constexpr Vec2 kCheek { 300, 560 };

} // namespace

TEST_F(MaskRoomTest, PageChange_ClearsAPaintedMaskAtOnce)
{
    pickUp(1, "spone1_mask");
    settle();
    moveTip(&MaskTips::tipA, kForehead);
    putDown();
    stepFrames(kTickFrames);
    ASSERT_EQ(alphaAt(kForehead), 255);
    EXPECT_EQ(layerTextureFile(), "") << "the layer shows its canvas";

    // Swiped by hand because showPage also steps the snap's twelve frames after the release. Here
    // the checks follow touchEnd directly, so canvas and sprite must already be reset by then.
    touchBegin({ 650, 272 });
    for (float x = 600; x >= 250; x -= 50) {
        touchMove({ x, 272 });
    }
    touchEnd();
    EXPECT_EQ(room()->getCurrentPage(), 1);
    EXPECT_EQ(paintedPixels(), 0);
    EXPECT_EQ(layerTextureFile(), kBlank);
}

TEST_F(MaskRoomTest, SecondFingerOnTheFaceDuringTheHold_NeitherTakesTheSpongeNorGetsPaint)
{
    showPage(1);
    const Vec2 sponge = host::worldCentre(*tool(1, "spone1_mask"));
    touchBegin(sponge);
    touchBegin(kForehead, 1);
    stepFrames(12); // the 0.2 s hold
    ASSERT_NE(room()->getDropIcon(), nullptr);
    // The icon still sits where the first finger pressed, so the finger on the face has not taken
    // the drag over.
    EXPECT_EQ(room()->getDropIcon()->getPosition(), sponge);
    touchMove(sponge + Vec2(0, 10));
    touchEnd(1);
    touchEnd();
    stepFrames(kFlyBackFrames + kTickFrames);
    EXPECT_EQ(alphaAt(kForehead), 1);
}

TEST_F(MaskRoomTest, QuickMaskStrokes_LeaveSeparateDabsOfRadius30)
{
    pickUp(1, "spone1_mask");
    settle();
    const Vec2 first = kForehead - Vec2(80, 0);
    const Vec2 second = kForehead + Vec2(80, 0);
    moveTip(&MaskTips::tipA, first);
    moveTip(&MaskTips::tipA, second);
    putDown();
    stepFrames(kTickFrames);

    struct Case {
        Vec2 point;
        int alpha;
    };
    // The radius is 30, so points 28 from a centre are painted and those 32 away keep the blank's
    // alpha of 1. kForehead lies 80 from both centres.
    const Case cases[] = {
        { first, 255 }, { second, 255 }, { first + Vec2(28, 0), 255 }, { first + Vec2(0, -28), 255 },
        { first + Vec2(32, 0), 1 }, { second - Vec2(32, 0), 1 }, { kForehead, 1 }, // half way: no paint fills the gap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alphaAt(c.point), c.alpha) << c.point.x << ", " << c.point.y;
    }
    EXPECT_FALSE(isLooping("mianmo.mp3"));
    EXPECT_FALSE(eyesClosed());
}

TEST_F(MaskRoomTest, ShowerOverAnUnpaintedFace_ChangesNoPixel_AndSprays_UntilRelease)
{
    // A copy of the bytes, since the canvas is painted in place and a pointer would compare it
    // with itself.
    const std::vector<uint8_t> before(canvas()->getData(), canvas()->getData() + canvas()->getDataLen());
    pickUp(1, "shower1_mask");
    EXPECT_TRUE(isLooping("penshui.mp3"));
    EXPECT_TRUE(eyesClosed());
    settle();
    for (const Vec2 tip : { kForehead, kCheek, Vec2(384, 640), Vec2(470, 560) }) {
        moveTip(&MaskTips::tipB, tip);
    }
    stepFrames(kTickFrames);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), canvas()->getData()));
    EXPECT_TRUE(isLooping("penshui.mp3"));

    putDown();
    EXPECT_FALSE(isLooping("penshui.mp3"));
    EXPECT_FALSE(eyesClosed());
}

TEST_F(MaskRoomTest, ShowerWashesAPaintedMaskBackToTheBlank)
{
    pickUp(1, "spone1_mask");
    settle();
    moveTip(&MaskTips::tipA, kCheek);
    putDown();
    stepFrames(kTickFrames);
    ASSERT_EQ(alphaAt(kCheek), 255);

    pickUp(1, "shower1_mask");
    settle();
    moveTip(&MaskTips::tipB, kCheek);
    stepFrames(kTickFrames);
    const int afterOnePass = alphaAt(kCheek);
    // One pass has to fade the paint without finishing it; the passes below bring it down to the
    // blank.
    EXPECT_LT(afterOnePass, 255);
    EXPECT_GT(afterOnePass, 1);
    for (int pass = 0; pass < 12; ++pass) {
        moveTip(&MaskTips::tipB, kCheek + Vec2(float(pass % 2), 0));
        stepFrames(kTickFrames);
    }
    EXPECT_EQ(alphaAt(kCheek), 1) << "as clear as the blank";
    putDown();
}

TEST_F(MaskRoomTest, JewelMask_StartsOnACleanLayer_ThenSteamsAndFadesAway)
{
    pickUp(4, "baoshi4_mask");
    EXPECT_TRUE(isLooping("mianmo.mp3"));
    settle();
    moveTip(&MaskTips::tipA, kForehead);
    putDown();
    ASSERT_GT(paintedPixels(), 0);
    ASSERT_NE(room()->getSteamEffect(), nullptr);
    EXPECT_EQ(room()->getSteamEffect()->getParent(), room());
    EXPECT_LT(maskLayer()->getOpacity(), 255) << "fading";

    // Picked up again during the fade, it wipes the layer before it paints anew.
    pickUp(4, "baoshi4_mask");
    EXPECT_EQ(paintedPixels(), 0);
    settle();
    moveTip(&MaskTips::tipA, kCheek);
    putDown();
    EXPECT_GT(paintedPixels(), 0);

    stepSeconds(2.0);
    EXPECT_EQ(paintedPixels(), 0);
    EXPECT_EQ(maskLayer()->getOpacity(), 255);
    EXPECT_EQ(layerTextureFile(), kBlank);
    EXPECT_FALSE(room()->getSteamEffect()->isActive());
    EXPECT_FALSE(isLooping("mianmo.mp3"));
}

TEST_F(MaskRoomTest, GemMaskLid_LiftsTheGemMaskBesideIt)
{
    pickUp(4, "baoshi4_gai_mask");
    // The lid only stands in for the mask: the drag targets the mask, which leaves the shelf while
    // the lid stays visible.
    EXPECT_EQ(room()->getDropTargetNode(), tool(4, "baoshi4_mask"));
    EXPECT_FALSE(tool(4, "baoshi4_mask")->isVisible());
    EXPECT_TRUE(tool(4, "baoshi4_gai_mask")->isVisible());
}

TEST_F(MaskRoomTest, TapOnAMaskTool_OpensTheEyes)
{
    pickUp(2, "lemon1_mask");
    carryTo({ 305, 660 });
    putDown();
    // Asserted first, or the check after the tap would pass on eyes that had not closed at all.
    ASSERT_TRUE(eyesClosed());

    tap(host::worldCentre(*tool(2, "brush2_mask")));
    EXPECT_FALSE(eyesClosed());
}

TEST_F(MaskRoomTest, LeavingTheScene_DropsQueuedDabs_ClearsTheMask_AndForgetsTheRoom)
{
    pickUp(1, "spone1_mask");
    settle();
    // Far more dabs in one frame than a tick paints.
    const Vec2 offset = MaskTips::tipA(finger_, room()->getDropIcon()) - finger_;
    // The offset is taken once and the events go straight to the host; 30 columns by 10 rows give
    // the 300 points.
    for (int i = 0; i < 300; ++i) {
        host().touch(engine::TouchPhase::Moved, Vec2(220 + float(i % 30) * 11, 450 + float(i / 30) * 38) - offset);
    }
    stepFrames(1);
    ASSERT_GT(DrawImageManager::getInstance()->getRectQueue().size(), 100u);

    GameScene::gameScene->getChildByTag(GameScene::kControllerTag)->removeFromParent();
    EXPECT_EQ(MaskMediator::makeupMediatorInstance, nullptr);
    EXPECT_EQ(MaskMediator::_node, nullptr);
    EXPECT_TRUE(DrawImageManager::getInstance()->getRectQueue().empty());
    // Four tick lengths give a dab that was still queued time to show up on the canvas.
    stepFrames(4 * kTickFrames);
    EXPECT_EQ(paintedPixels(), 0);
}

TEST_F(MaskRoomTest, JewelMaskFade_EndsSafely_WhenTheRoomHasGoneMeanwhile)
{
    pickUp(4, "baoshi4_mask");
    settle();
    moveTip(&MaskTips::tipA, kForehead);
    putDown();
    // Fetched before the removal: maskLayer() looks the layer up through room(), which is null
    // once the controller is gone.
    engine::Sprite* layer = maskLayer();
    ASSERT_LT(layer->getOpacity(), 255);

    GameScene::gameScene->getChildByTag(GameScene::kControllerTag)->removeFromParent();
    stepSeconds(2.1);
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}
