#include "tests/game/MakeUpRoomFixture.h"

#include <gtest/gtest.h>
#include <vector>

using engine::Vec2;

namespace {

using MakeUpPaintTest = MakeUpRoomTest;

// The tool tells the cases apart in the test list.
template <class Case>
requires requires(const Case& sample) { sample.tool; }
void PrintTo(const Case& sample, std::ostream* out) { *out << sample.tool; }

struct ToolCase {
    int page;
    const char* tool;
    const char* layer;
    const char* colour;
    Vec2 target; // on the face, where that makeup belongs
};

class MakeUpToolPaintTest : public MakeUpRoomTest, public ::testing::WithParamInterface<ToolCase> { };

TEST_P(MakeUpToolPaintTest, DraggedTool_PaintsItsColourUnderItsTip_OnItsOwnLayerOnly)
{
    const ToolCase& sample = GetParam();
    pickUp(sample.page, sample.tool);
    moveTipTo(sample.target + Vec2(-12, 0));
    moveTipTo(sample.target + Vec2(12, 0));
    release();

    // Only the tool's own layer has changed: every other one is still blank.
    const MakeUpLayer* painted = nullptr;
    for (const MakeUpLayer& each : kLayers) {
        if (std::string(each.sprite) == sample.layer) {
            painted = &each;
        } else {
            EXPECT_EQ(paintedPixels(*canvas(each.blank)), 0) << each.sprite;
        }
    }
    ASSERT_NE(painted, nullptr);
    const engine::RefPtr<engine::Image> colour = picture(sample.colour);
    const Vec2 at = inLayer(sample.layer, sample.target);
    ASSERT_GT(alpha(*colour, int(at.x), int(at.y)), 0) << "the target should lie on the makeup";
    EXPECT_EQ(pixel(*canvas(painted->blank), int(at.x), int(at.y)), pixel(*colour, int(at.x), int(at.y)));
    // The sprite shows the canvas, not its blank any more.
    EXPECT_EQ(layer(sample.layer)->getContentSize().width, float(colour->getWidth()));
    EXPECT_NE(layer(sample.layer)->getTexture(), engine::Sprite::create(painted->blank)->getTexture());
}

// Targets in design points: left brow (300, 745), left lid (305, 690), left lash line (308, 695), left cheek
// (285, 570), lips (384, 515). A lip brush "lipstickshua7" paints lip colour 7.
INSTANTIATE_TEST_SUITE_P(Tools, MakeUpToolPaintTest,
    ::testing::Values(
        ToolCase { 0, "browbrush2_1", "brow_kongbai", "brivane/makeup/browbrush/brow/brow2.png", { 300, 745 } },
        ToolCase {
            1, "eye_shadow_brush3", "eye_shadow_kongbai", "brivane/makeup/shadow/eye_shadow3.png", { 305, 690 } },
        ToolCase {
            2, "eye_shadow_brush5", "eye_shadow_kongbai", "brivane/makeup/shadow/eye_shadow5.png", { 463, 690 } },
        ToolCase { 3, "blush_brush3", "blush_kongbai", "brivane/makeup/blush_brush/blush3.png", { 285, 570 } },
        ToolCase { 4, "lipstick2", "mouth_makeup", "brivane/makeup/lipstick/mouth2.png", { 384, 515 } },
        ToolCase { 5, "lipstickshua7", "mouth_makeup", "brivane/makeup/lipstick/mouth7.png", { 384, 515 } },
        ToolCase { 6, "eyeliner_pencil2", "eyeliner_kongbai", "brivane/makeup/eyeliner/eyeliner2.png", { 308, 695 } },
        ToolCase { 7, "eyebrow_pencil1", "brow_makeup", "brivane/makeup/eyebrow/brow_pencil1.png", { 300, 751 } }));

TEST_F(MakeUpPaintTest, QuickLipstickSwipe_LeavesAnUnbrokenLine)
{
    pickUp(4, "lipstick1");
    moveTipTo({ 300, 515 }); // beside the lips
    moveTipTo({ 470, 515 }); // across them in one move
    release();

    const engine::RefPtr<engine::Image> colour = picture("brivane/makeup/lipstick/mouth1.png");
    engine::Image* lips = canvas("brivane/makeup/mouth_makeup.png");
    const int row = int(inLayer("mouth_makeup", { 384, 515 }).y);
    int coloured = 0;
    for (int x = 0; x < colour->getWidth(); ++x) {
        if (alpha(*colour, x, row) != 0) {
            ++coloured;
            EXPECT_EQ(pixel(*lips, x, row), pixel(*colour, x, row)) << "gap at x " << x;
        }
    }
    EXPECT_GT(coloured, 100);
}

TEST_F(MakeUpPaintTest, SecondFingerOnTheLipsDuringTheHold_NeitherTakesTheLipstickNorGetsPaint)
{
    showPage(4);
    const Vec2 lipstick = centreOf(tool(4, "lipstick2"));
    touchBegin(lipstick);
    touchBegin({ 384, 515 }, 1);
    stepFrames(kHoldFrames + kSettleFrames);
    ASSERT_NE(room().getDropIcon(), nullptr);
    EXPECT_EQ(room().getDropIcon()->getPosition(), lipstick);
    touchMove(lipstick + Vec2(0, 10));
    touchEnd(1);
    release();
    EXPECT_EQ(paintedPixels(*canvas("brivane/makeup/mouth_makeup.png")), 0);
}

TEST_F(MakeUpPaintTest, Blush2OverBlush1_ReplacesThePixelsUnderTheBrush)
{
    const Vec2 cheek { 285, 570 };
    pickUp(3, "blush_brush1");
    moveTipTo(cheek + Vec2(-40, 0));
    moveTipTo(cheek + Vec2(40, 0));
    release();
    pickUp(3, "blush_brush2");
    moveTipTo(cheek + Vec2(0, 30));
    moveTipTo(cheek);
    release();

    const engine::RefPtr<engine::Image> blush1 = picture("brivane/makeup/blush_brush/blush1.png");
    const engine::RefPtr<engine::Image> blush2 = picture("brivane/makeup/blush_brush/blush2.png");
    engine::Image* cheeks = canvas("brivane/makeup/blush_brush/blush_kongbai.png");
    const Vec2 centre = inLayer("blush_kongbai", cheek);
    int keptBlush1 = 0;
    for (int y = 1; y <= cheeks->getHeight(); ++y) {
        for (int x = 0; x < cheeks->getWidth(); ++x) {
            const uint32_t now = pixel(*cheeks, x, y);
            const float dx = float(x) - centre.x;
            const float dy = float(y) - centre.y;
            if (dx * dx + dy * dy < 25 * 25) {
                EXPECT_EQ(now, pixel(*blush2, x, y)) << x << ", " << y;
            }
            keptBlush1 += now == pixel(*blush1, x, y) && now != pixel(*blush2, x, y);
        }
    }
    EXPECT_GT(keptBlush1, 0) << "blush 1 beside the second brush stays";
}

// The eyeliner pencil as first written set its stroke up on the spa room's mask canvas, which the scene's one
// paint manager keeps for the spa room's next visit.
TEST_F(MakeUpPaintTest, EyelinerPencil_NeverPaintsTheSpaMaskCanvas)
{
    engine::Image* mask = canvas("brivane/mask/mianmo_kongbai.png");
    const std::vector<uint8_t> before(mask->getData(), mask->getData() + mask->getDataLen());

    pickUp(6, "eyeliner_pencil1");
    moveTipTo({ 280, 690 });
    moveTipTo({ 470, 690 });
    release();

    EXPECT_EQ(std::vector<uint8_t>(mask->getData(), mask->getData() + mask->getDataLen()), before);
    EXPECT_GT(paintedPixels(*canvas("brivane/makeup/eyeliner/eyeliner_kongbai.png")), 0);
}

// A long quick scribble is still being painted well after the lipstick is home. A brow pencil picked up then must
// not receive the lipstick's leftovers on its own layer, in its own colour.
TEST_F(MakeUpPaintTest, PencilPickedUpWhileLipstickStillPaints_EachPaintsOnlyItsOwnLayer)
{
    pickUp(4, "lipstick1");
    for (int i = 0; i < 30; ++i) {
        moveTipTo({ i % 2 ? 470.0f : 300.0f, 515 });
    }
    touchEnd();
    stepFrames(20); // the drag icon flies home
    ASSERT_GT(DrawImageManager::getInstance()->getRectQueue().size(), 1000u);

    pickUp(7, "eyebrow_pencil2");
    moveTipTo({ 424, 748 }); // the right brow
    moveTipTo({ 500, 752 });
    release();

    const engine::RefPtr<engine::Image> lipColour = picture("brivane/makeup/lipstick/mouth1.png");
    engine::Image* lips = canvas("brivane/makeup/mouth_makeup.png");
    const int row = int(inLayer("mouth_makeup", { 384, 515 }).y);
    for (int x = 0; x < lipColour->getWidth(); ++x) {
        EXPECT_EQ(pixel(*lips, x, row), pixel(*lipColour, x, row)) << x;
    }
    engine::Image* brows = canvas("brivane/makeup/eyebrow/brow_pencil_kongbai.png");
    int left = 0;
    int right = 0;
    for (int y = 1; y <= brows->getHeight(); ++y) {
        for (int x = 0; x < brows->getWidth(); ++x) {
            (x < brows->getWidth() / 2 ? left : right) += alpha(*brows, x, y) != 0;
        }
    }
    EXPECT_EQ(left, 0) << "the lipstick's leftovers were painted in brow colour";
    EXPECT_GT(right, 0);
}

// "lipstick" alone reads 0 after its prefix and is shorter than "lipstickshua": it is colour 0, which has no
// picture, so it paints nothing.
TEST_F(MakeUpPaintTest, LipstickNamedWithoutNumber_ReadsColourZeroAndPaintsNothing)
{
    tool(5, "lipstickshua5")->setName("lipstick");
    pickUp(5, "lipstick");
    moveTipTo({ 340, 515 });
    moveTipTo({ 430, 515 });
    release();

    EXPECT_EQ(MakeUpTools::colourNumber("lipstick", *MakeUpTools::find("lipstick")), 0);
    EXPECT_EQ(paintedPixels(*canvas("brivane/makeup/mouth_makeup.png")), 0);
}

// Where each tool's picture has its working end, in the picture's own points (origin bottom-left), and the tip
// the room computes for its turned, swelled drag icon: they must meet, or paint lands beside the drawn tip.
struct TipCase {
    int page;
    const char* tool;
    Vec2 drawnTip;
};

class MakeUpTipTest : public MakeUpRoomTest, public ::testing::WithParamInterface<TipCase> { };

TEST_P(MakeUpTipTest, ComputedTip_LandsOnTheDrawnTip)
{
    const TipCase& sample = GetParam();
    pickUp(sample.page, sample.tool);
    const Vec2 finger { 400, 400 };
    touchMove(finger);
    engine::Sprite* icon = room().getDropIcon();
    const MakeUpTool* family = MakeUpTools::find(sample.tool);
    const Vec2 computed = MakeUpTips::tip(family->tip, finger, icon);
    const Vec2 drawn = icon->convertToWorldSpace(sample.drawnTip);
    EXPECT_NEAR(computed.x, drawn.x, 2.5f) << sample.tool;
    EXPECT_NEAR(computed.y, drawn.y, 2.5f) << sample.tool;
}

INSTANTIATE_TEST_SUITE_P(Tools, MakeUpTipTest,
    ::testing::Values(TipCase { 0, "browbrush1_1", { 27.6f, 161.5f } },
        TipCase { 1, "eye_shadow_brush1", { 23.6f, 141.5f } }, TipCase { 3, "blush_brush1", { 29.3f, 160.2f } },
        TipCase { 4, "lipstick1", { 22, 139 } }, TipCase { 5, "lipstickshua5", { 15, 149 } },
        TipCase { 6, "eyeliner_pencil1", { 13, 167 } }, TipCase { 7, "eyebrow_pencil1", { 13, 167 } }));

} // namespace
