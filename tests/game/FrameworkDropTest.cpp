/*
 * Checks the drag icon that appears when a shelf tool is picked up, and what becomes of icon, tool
 * and shadow on release. Tests rename or configure nodes first, then call openShelf(),
 * holdToDrag() to start a drag and releaseAway() to let go. The outcome is read from the shelf's
 * drop target, its drop icon and the hooks list, which holds the hook calls in order. Several
 * tests end with a second pick-up, which proves that the shelf was not left locked.
 */
#include "game/framework/HouseType.h"
#include "tests/game/FrameworkShelfFixture.h"

#include <gtest/gtest.h>

using engine::Vec2;

namespace {

using FrameworkDropTest = FrameworkShelfTest;

// A tool's name and room with the drag icon they must lead to. The picture is the file of the
// icon's texture, the anchor a fraction of the icon's size, and the tilt the rotation reached once
// the animation is done.
struct IconCase {
    const char* tool; // the shelf's tool that is picked up
    const char* name; // the name it is given first
    houseType room;
    const char* picture;
    Vec2 anchor;
    float tilt;
};
void PrintTo(const IconCase& sample, std::ostream* out) { *out << sample.name << " in room " << sample.room; }

class FrameworkIconTest : public FrameworkShelfTest, public ::testing::WithParamInterface<IconCase> { };

TEST_P(FrameworkIconTest, DragIcon_TakesPictureAnchorAndTiltByToolAndRoom)
{
    const IconCase& sample = GetParam();
    // The icon rules go by the node's name, so one node can play many tools; it is renamed before
    // the shelf is described and opened.
    node(sample.tool).setName(sample.name);
    shelf().describeShelf(sample.room == HOUSE_MAKEUP ? MakeUpShelf::description() : SpaShelf::description());
    openShelf();
    holdToDrag(sample.name);
    engine::Sprite* icon = shelf().getDropIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTexture()->getFileName(), sample.picture);
    EXPECT_FLOAT_EQ(icon->getAnchorPoint().x, sample.anchor.x);
    EXPECT_FLOAT_EQ(icon->getAnchorPoint().y, sample.anchor.y);
    EXPECT_EQ(icon->getPosition(), centreOf(sample.name));

    stepFrames(30); // the tilt takes 0.2 s, the two swells 0.5 s
    EXPECT_FLOAT_EQ(icon->getRotation(), sample.tilt);
    // 1.1025 is 1.05 squared, where the two swells end; the 30 frames are just the 0.5 s they
    // take.
    EXPECT_NEAR(icon->getScale(), 1.1025, 1e-5);
}

constexpr houseType kMakeup = HOUSE_MAKEUP;
constexpr houseType kSpa = HOUSE_MASK;

// Rows with tool.png, a centred anchor and no tilt show the default icon. Near misses mark the
// edges of the rules: zameijia2 does not share zameijia's anchor, and lipstick4 gets its own
// anchor and tilt in the makeup room but not in the spa. The room in the test name keeps the two
// lipstick4 cases apart, since GoogleTest needs unique names.
INSTANTIATE_TEST_SUITE_P(Tools, FrameworkIconTest,
    ::testing::Values(IconCase { "pencil1", "pencil1", kSpa, "tool.png", { 0.5f, 0.5f }, 0 },
        IconCase { "pencil1", "shower1_mask", kSpa, "brivane/mask/page1/_shower1_mask.png", { 0.6f, 0.24f }, 0 },
        IconCase { "pencil1", "lemon2_mask", kSpa, "brivane/mask/global/_lemon3_mask.png", { 0.5f, 0.5f }, 0 },
        IconCase { "pencil1", "pouch4_mask", kSpa, "brivane/mask/global/g_pouch4_mask.png", { 0.5f, 0.5f }, 0 },
        IconCase { "pencil1", "pouch_4_mask", kSpa, "brivane/mask/global/g_pouch_4_mask.png", { 0.5f, 0.5f }, 0 },
        IconCase { "pencil1", "brush2_mask", kSpa, "tool.png", { 0.44f, 0.25f }, -30 },
        IconCase { "pencil1", "puff5_mask", kSpa, "tool.png", { 0.8f, 0.44f }, -45 },
        IconCase { "pencil1", "mianqian3_mask", kSpa, "tool.png", { 0.8f, 0.5f }, 45 },
        IconCase { "pencil1", "acne_needle3_mask", kSpa, "tool.png", { 0.8f, 0.5f }, 45 },
        IconCase { "pencil1", "browclipper3_mask", kSpa, "tool.png", { 0.8f, 0.5f }, 45 },
        IconCase { "pencil1", "baoshi4_mask", kSpa, "tool.png", { 0.5f, 0.5f }, 0 },
        IconCase { "pencil1", "mianmo_chongxi2", kSpa, "tool.png", { 0.85f, 0.4f }, 0 },
        IconCase { "pencil1", "zameijia", kSpa, "tool.png", { 0.72f, 0.47f }, 0 },
        IconCase { "pencil1", "zameijia2", kSpa, "tool.png", { 0.5f, 0.5f }, 0 },
        IconCase { "pencil1", "zhenglianqi", kSpa, "tool.png", { 0.5f, 0.28f }, 0 },
        IconCase { "pencil1", "browbrush2_1", kMakeup, "tool.png", { 0.5f, 0.28f }, -30 },
        IconCase { "pencil1", "eye_shadow_brush3", kMakeup, "tool.png", { 0.45f, 0.24f }, -30 },
        IconCase { "pencil1", "blush_brush2", kMakeup, "tool.png", { 0.5f, 0.2f }, -30 },
        IconCase { "pencil1", "lipstick4", kMakeup, "tool.png", { 0.5f, 0.2f }, -30 },
        IconCase { "pencil1", "lipstick4", kSpa, "tool.png", { 0.5f, 0.5f }, 0 },
        IconCase { "pencil1", "eyeliner_pencil3", kMakeup, "tool.png", { 0.5f, 0.5f }, -30 },
        IconCase { "sheet_tool", "sheet_tool", kSpa, "tool.png", { 0.5f, 0.5f }, 0 }),
    [](const auto& info) { return std::string(info.param.name) + "_room" + std::to_string(info.param.room); });

TEST_F(FrameworkDropTest, SheetTool_IconIsACutOfItsFrame)
{
    openShelf();
    holdToDrag("sheet_tool");
    ASSERT_NE(shelf().getDropIcon(), nullptr);
    // The texture's file is tool.png for this tool as for others, so it cannot show that a frame
    // was cut out; the user value and the 30 by 40 size do.
    EXPECT_EQ(shelf().getDropIcon()->getUserValue(), "frame");
    EXPECT_EQ(shelf().getDropIcon()->getContentSize(), engine::Size(30, 40));
}

TEST_F(FrameworkDropTest, FlyBack_LandsIn18FramesAndPutsToolAndShadowBack)
{
    openShelf();
    const Vec2 home = centreOf("pencil1");
    holdToDrag("pencil1");
    touchMove({ 400, 600 });
    releaseAway();
    engine::Sprite* icon = shelf().getDropIcon();
    // The release takes one frame and these 16 make 17 of 18, so at an even speed 1/18 of the way
    // from (400, 600) to home is left. The next step lands the icon.
    stepFrames(kFlyBackFrames - 2);
    ASSERT_EQ(shelf().getDropIcon(), icon);
    const Vec2 expected = home + (Vec2(400, 600) - home) * (1.0f / kFlyBackFrames);
    EXPECT_NEAR(icon->getPositionX(), expected.x, 0.01);
    EXPECT_NEAR(icon->getPositionY(), expected.y, 0.01);
    EXPECT_FALSE(node("pencil1").isVisible());

    stepFrames(1);
    EXPECT_EQ(shelf().getDropIcon(), nullptr);
    EXPECT_EQ(shelf().getDropTargetNode(), nullptr);
    EXPECT_TRUE(node("pencil1").isVisible());
    EXPECT_TRUE(isShadowVisible("pencil1"));
}

TEST_F(FrameworkDropTest, TouchDuringFlyBack_IsRefused)
{
    openShelf();
    holdToDrag("pencil1");
    releaseAway();
    stepFrames(5);
    touchBegin(centreOf("brush1"));
    // Longer than a hold and than the rest of the flight: the refused touch must not turn into a
    // drag even after the icon has landed.
    stepFrames(2 * kHoldFrames);
    EXPECT_EQ(shelf().getClickTargetNode(), nullptr);
    EXPECT_EQ(shelf().getDropTargetNode(), nullptr);
    EXPECT_EQ(shelf().hooks, (std::vector<std::string> { "autoDrop", "dropBegin", "dropEnd" }));
    touchEnd();

    holdToDrag("brush1");
    EXPECT_EQ(shelf().getDropTargetNode(), &node("brush1"));
}

TEST_F(FrameworkDropTest, EndCallBackManural_EndsTheDragAtOnceAndKeepsTheToolHidden)
{
    // With this set, the release ends the drag in the same step: there is no flight, and tool and
    // shadow stay hidden afterwards.
    shelf().keepsToolOnDrop = true;
    openShelf();
    holdToDrag("pencil1");
    releaseAway();
    EXPECT_EQ(shelf().getDropIcon(), nullptr);
    EXPECT_EQ(shelf().getDropTargetNode(), nullptr);
    stepFrames(kFlyBackFrames);
    EXPECT_FALSE(node("pencil1").isVisible());
    EXPECT_FALSE(isShadowVisible("pencil1"));

    engine::RefPtr<engine::Touch> late = engine::Touch::create(0, { 400, 600 });
    // A drag end that arrives when the drag is already over must be ignored, so "dropEnd" stays
    // recorded once.
    shelf().onDropEnd(late.get());
    EXPECT_EQ(shelf().hooks.back(), "dropEnd");
    EXPECT_EQ(std::count(shelf().hooks.begin(), shelf().hooks.end(), "dropEnd"), 1);

    holdToDrag("brush1");
    EXPECT_EQ(shelf().getDropTargetNode(), &node("brush1"));
}

TEST_F(FrameworkDropTest, KuangTool_DropRemovesTheIconWithoutAFlight)
{
    node("pencil1").setName("kuang_xguang_gongju");
    openShelf();
    holdToDrag("kuang_xguang_gongju");
    releaseAway();
    EXPECT_EQ(shelf().getDropIcon(), nullptr);
    EXPECT_EQ(shelf().getDropTargetNode(), nullptr);
    EXPECT_TRUE(node("kuang_xguang_gongju").isVisible());
}

TEST_F(FrameworkDropTest, ToolWithoutPicture_IsPutBackAndFreesTheShelf)
{
    openShelf();
    // The hold fires but finds no picture, so the pick-up is undone before dropBegin and the press
    // hook is the one on record. The finger stays down until releaseAway().
    holdToDrag("stick1");
    EXPECT_EQ(shelf().getDropTargetNode(), nullptr);
    EXPECT_TRUE(node("stick1").isVisible());
    EXPECT_TRUE(logContains("DROP: no drag icon for stick1"));
    EXPECT_EQ(shelf().hooks, (std::vector<std::string> { "autoDrop" }));
    releaseAway();

    holdToDrag("pencil1");
    EXPECT_EQ(shelf().getDropTargetNode(), &node("pencil1"));
}

TEST_F(FrameworkDropTest, NewIcon_ReplacesTheOldOne)
{
    openShelf();
    auto& pencil = static_cast<engine::Sprite&>(node("pencil1"));
    // No gesture runs here, so the drop target is set by hand before addDropIcon() is called
    // directly.
    shelf().setDropTargetNode(&pencil);
    shelf().addDropIcon(pencil.getTexture(), { 10, 10 });
    // The reference keeps the replaced icon alive, so its address cannot be reused and its parent
    // can still be read.
    engine::RefPtr<engine::Sprite> first = shelf().getDropIcon();
    shelf().addDropIcon(pencil.getTexture(), { 20, 20 });
    EXPECT_NE(shelf().getDropIcon(), first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(shelf().getDropIcon()->getParent(), &shelf());
}

TEST_F(FrameworkDropTest, Sparkles_BurstAtThePointWithTheirSound)
{
    openShelf();
    shelf().yanhuaParticleEffect(&ui(), { 300, 400 });
    engine::Node* stars = ui().getChildren().back();
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(stars), nullptr);
    EXPECT_EQ(stars->getLocalZOrder(), 100);
    EXPECT_EQ(stars->getPosition(), Vec2(300, 400));
    EXPECT_EQ(effectsPlayed("buttonclothes.mp3"), 1);
}

} // namespace
