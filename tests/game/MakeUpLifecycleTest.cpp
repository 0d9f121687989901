/*
 * Takes a made-up girl through the moments when paint has to outlast or leave the room: removing
 * it from the scene and copying the face into a picture. The state at stake outlives the
 * controller: DrawImageManager's canvases and queue, the room's static pointers and the picture
 * that GameData names. The painting tests send touches through pickUp and moveTipTo, then compare
 * pixels, while others count references. The bottle tests stand apart and check which pencil a tap
 * sets moving.
 */
#include "tests/game/MakeUpRoomFixture.h"

#include <gtest/gtest.h>

using engine::Vec2;

namespace {

using MakeUpLifecycleTest = MakeUpRoomTest;

class MakeUpLeaveTest : public MakeUpRoomTest {
protected:
    // pickUp has to come first, because moveTipTo works out the finger's place from the dragged
    // tool and its icon. release then waits 40 frames, so the queue is empty before the next
    // stroke.
    void stroke(int pageIndex, const std::string& name, Vec2 from, Vec2 to)
    {
        pickUp(pageIndex, name);
        moveTipTo(from);
        moveTipTo(to);
        release();
    }
};

TEST_F(MakeUpLeaveTest, LeavingMidStroke_ResetsEveryLayerAndPaintsNothingAfterwards)
{
    // Together with the lipstick below, these strokes reach each of the six layers in kLayers, so
    // none can pass as blank merely because it was never painted.
    stroke(3, "blush_brush1", { 245, 570 }, { 325, 570 });
    stroke(6, "eyeliner_pencil3", { 280, 692 }, { 340, 692 });
    stroke(7, "eyebrow_pencil2", { 270, 748 }, { 340, 748 });
    stroke(1, "eye_shadow_brush2", { 280, 690 }, { 330, 690 });
    stroke(0, "browbrush3_1", { 270, 745 }, { 330, 745 });
    // A quick lipstick swipe whose paint is still queued when the room goes.
    pickUp(4, "lipstick3");
    moveTipTo({ 300, 515 });
    moveTipTo({ 470, 515 });
    ASSERT_FALSE(DrawImageManager::getInstance()->getRectQueue().empty());
    room().removeFromParent();
    stepFrames(20);

    EXPECT_TRUE(DrawImageManager::getInstance()->getRectQueue().empty());
    for (const MakeUpLayer& each : kLayers) {
        EXPECT_EQ(paintedPixels(*canvas(each.blank)), 0) << each.sprite;
        // The girl hangs from the host's layer and not from the room, so her layers can still be
        // looked up after the room has gone.
        EXPECT_EQ(layer(each.sprite)->getTexture()->getFileName(), each.blank) << each.sprite;
    }
    EXPECT_EQ(MakeUpMediator::makeupMediatorInstance, nullptr);
    EXPECT_EQ(MakeUpMediator::_node, nullptr);
}

TEST_F(MakeUpLeaveTest, Snapshot_HoldsTheMadeUpFace_WhileACopyStaysOnScreen)
{
    stroke(4, "lipstick1", { 300, 515 }, { 470, 515 });
    room().decodePrintScreenFace();

    engine::RenderTexture* snapshot = GameData::getInstance()->getMakeUpRender();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getPixelsWide(), 400);
    EXPECT_EQ(snapshot->getPixelsHigh(), 470);
    const engine::RefPtr<engine::Image> pixels = snapshot->createImage();
    const engine::RefPtr<engine::Image> lips = picture("brivane/makeup/lipstick/mouth1.png");
    // On the swipe, left of the middle: face point (170, 110), lip-layer point (40, 30).
    const uint32_t drawn = pixel(*pixels, 170, 110);
    // Both points are the same spot: the lip layer starts at (130, 80) in the picture, and 40 +
    // 130 = 170, 30 + 80 = 110.
    const uint32_t colour = pixel(*lips, 40, 30);
    // pixel packs the first byte into the top bits and alpha into the lowest, so these shifts pick
    // the three colour bytes.
    for (int shift : { 24, 16, 8 }) {
        EXPECT_NEAR(int(drawn >> shift & 0xFF), int(colour >> shift & 0xFF), 2) << shift;
    }
    EXPECT_EQ(drawn & 0xFF, 0xFFu);

    EXPECT_FALSE(face()->isVisible());
    engine::Node* copy = nullptr;
    for (engine::Node* child : girl().getChildren()) {
        // The copy has the original's name, so a lookup by name cannot tell them apart; comparing
        // pointers can.
        if (child->getName() == "face_kongbai_makeup" && child != face()) {
            copy = child;
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(copy->getPosition(), Vec2(384, 640));
    EXPECT_EQ(girl().getChildByName("hair_makeup")->getLocalZOrder(), 2);
}

// The way on is open as soon as the tool is home, while a long quick scribble may still be being painted.
TEST_F(MakeUpLeaveTest, SnapshotWhileAScribbleIsStillQueued_ShowsAllOfIt)
{
    pickUp(4, "lipstick2");
    for (int i = 0; i < 30; ++i) {
        moveTipTo({ i % 2 ? 440.0f : 330.0f, 515 });
    }
    moveTipTo({ 330, 530 }); // the upper lip, last
    moveTipTo({ 440, 530 });
    // touchEnd alone, because release would also wait 40 frames and let the queue drain before the
    // picture is taken.
    touchEnd();
    ASSERT_GT(DrawImageManager::getInstance()->getRectQueue().size(), 100u);
    room().decodePrintScreenFace();

    const engine::RefPtr<engine::Image> pixels = GameData::getInstance()->getMakeUpRender()->createImage();
    const engine::RefPtr<engine::Image> lips = picture("brivane/makeup/lipstick/mouth2.png");
    // The upper lip beside the middle: lip-layer point (90, 45), face point (220, 125).
    const uint32_t drawn = pixel(*pixels, 220, 125);
    const uint32_t colour = pixel(*lips, 90, 45);
    // Only an opaque lip colour has to show unmixed; a half-clear one would blend with the face
    // beneath it.
    ASSERT_EQ(colour & 0xFF, 0xFFu);
    for (int shift : { 24, 16, 8 }) {
        EXPECT_NEAR(int(drawn >> shift & 0xFF), int(colour >> shift & 0xFF), 2) << shift;
    }
}

TEST_F(MakeUpLeaveTest, SecondSnapshot_ReleasesTheFirst)
{
    room().decodePrintScreenFace();
    const engine::RefPtr<engine::RenderTexture> first = GameData::getInstance()->getMakeUpRender();
    ASSERT_NE(first, nullptr);
    stepFrames(1);
    EXPECT_EQ(first->getReferenceCount(), 2u) << "the game state's reference and this test's";

    room().removeFromParent();
    MakeUpMediator& again = enterAnotherRoom();
    again.decodePrintScreenFace();
    stepFrames(1);

    EXPECT_EQ(first->getReferenceCount(), 1u);
    engine::RenderTexture* second = GameData::getInstance()->getMakeUpRender();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    // One reference here against two above, because second is a plain pointer while first is a
    // RefPtr that holds a reference of its own.
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

// A refresh makes the game state forget the face without releasing it; the old face must still go.
TEST_F(MakeUpLeaveTest, SnapshotAfterARefreshForgotTheFace_StillReleasesTheOldOne)
{
    room().decodePrintScreenFace();
    const engine::RefPtr<engine::RenderTexture> first = GameData::getInstance()->getMakeUpRender();
    ASSERT_NE(first, nullptr);
    // After this the game state can no longer lead the next snapshot to the first picture, which
    // is still alive.
    GameData::getInstance()->initMakeupData();
    ASSERT_EQ(GameData::getInstance()->getMakeUpRender(), nullptr);

    room().decodePrintScreenFace();
    stepFrames(1);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "only this test's reference is left";
}

struct BottleCase {
    const char* bottle;
    const char* pencil;
};

void PrintTo(const BottleCase& sample, std::ostream* out) { *out << sample.bottle; }

class MakeUpBottleTest : public MakeUpRoomTest, public ::testing::WithParamInterface<BottleCase> { };

TEST_P(MakeUpBottleTest, BottleTap_MakesThePencilOfItsNumberHop)
{
    const BottleCase& sample = GetParam();
    engine::Node* bottle = tool(6, "eyeliner_bottle1");
    engine::Node* pencil = tool(6, "eyeliner_pencil1");
    // Both nodes were looked up before this, as tool finds them by name. Renaming lets the number
    // 12, or none at all, be tried on the same two nodes.
    bottle->setName(sample.bottle);
    pencil->setName(sample.pencil);
    showPage(6);
    tap(centreOf(bottle));

    EXPECT_GT(pencil->getNumberOfRunningActions(), 0u) << sample.pencil << " should hop";
    EXPECT_EQ(tool(6, "eyeliner_pencil2")->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(effectsPlayed("jump.mp3"), 1);
    EXPECT_LT(bottle->getColor().r, 200) << "the bottle flashes";
    stepFrames(40);
    EXPECT_EQ(room().getClickTargetNode(), nullptr) << "the shelf takes touches again";
}

// The number is the last character after "eyeliner_bottle", or the last two; no number reads 0.
INSTANTIATE_TEST_SUITE_P(Numbers, MakeUpBottleTest,
    ::testing::Values(BottleCase { "eyeliner_bottle3", "eyeliner_pencil3" },
        BottleCase { "eyeliner_bottle12", "eyeliner_pencil12" }, BottleCase { "eyeliner_bottle", "eyeliner_pencil0" }));

} // namespace
