/*
 * Loads one small scene file under different window sizes and checks how the reader scales it,
 * where it pins it and how children are looked up by name. The expected numbers follow from a
 * design frame of 768 x 1024 points. The window size belongs to the shared scene manager, so a
 * test sets it before loading, and TearDown restores it along with the asset folder.
 */
#include "game/core/GameReaderManager.h"

#include "engine/base/FileUtils.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::Vec2;

class GameReaderManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousRoot = engine::FileUtils::getInstance().getAssetRoot();
        engine::FileUtils::getInstance().setAssetRoot(GLIMMERADE_APP_TEST_DATA);
    }
    void TearDown() override
    {
        engine::FileUtils::getInstance().setAssetRoot(previousRoot);
        engine::SceneManager::getInstance().end();
        engine::SceneManager::getInstance().setWinSize({ 768, 1024 });
    }

    // The result is null when the file can't be read, so the table tests assert on it before using
    // it.
    static Node* load(const char* placement, int mode)
    {
        return GameReaderManager::getNodeReaderFile("design_frame.csb", placement, mode);
    }

    std::string previousRoot;
};

struct ScaleModeCase {
    engine::Size window;
    int mode;
    float scaleX;
    float scaleY;
};

TEST_F(GameReaderManagerTest, ScaleModes_OnThreeWindows)
{
    // On 1080 x 1920 the width ratio is 1080/768 = 1.40625 and the height ratio 1920/1024 = 1.875.
    // Modes 0 and 2 give the width ratio here, which is also the smaller one, modes 1 and 3 the
    // height ratio, the larger. Mode 4 stretches each axis by its own ratio, and a mode outside
    // these, such as 9, leaves the scale at 1.
    const ScaleModeCase cases[] = {
        { { 768, 1024 }, 0, 1, 1 },
        { { 768, 1024 }, 1, 1, 1 },
        { { 768, 1024 }, 4, 1, 1 },
        { { 1536, 2048 }, 0, 2, 2 },
        { { 1536, 2048 }, 1, 2, 2 },
        { { 1536, 2048 }, 2, 2, 2 },
        { { 1536, 2048 }, 3, 2, 2 },
        { { 1536, 2048 }, 4, 2, 2 },
        { { 1080, 1920 }, 0, 1.40625f, 1.40625f },
        { { 1080, 1920 }, 1, 1.875f, 1.875f },
        { { 1080, 1920 }, 2, 1.40625f, 1.40625f },
        { { 1080, 1920 }, 3, 1.875f, 1.875f },
        { { 1080, 1920 }, 4, 1.40625f, 1.875f },
        { { 1080, 1920 }, 9, 1, 1 },
    };
    for (const ScaleModeCase& sample : cases) {
        engine::SceneManager::getInstance().setWinSize(sample.window);
        Node* root = load("center", sample.mode);
        ASSERT_NE(root, nullptr);
        EXPECT_FLOAT_EQ(root->getScaleX(), sample.scaleX) << sample.window.width << " mode " << sample.mode;
        EXPECT_FLOAT_EQ(root->getScaleY(), sample.scaleY) << sample.window.width << " mode " << sample.mode;
    }
}

struct PlacementCase {
    engine::Size window;
    const char* placement;
    int mode;
    Vec2 worldOfDesignPoint; // where the design frame's point (0, 0) lands
};

TEST_F(GameReaderManagerTest, Placements_PinTheDesignFrameToTheWindow)
{
    // At scale 1.40625 the frame is 1080 x 1440 in a window 1920 high. It fills the width, so x is
    // 0 for left, centre and right alike. Centred vertically it leaves (1920 - 1440) / 2 = 240
    // below, the same as 960 - 512 * 1.40625, and the bottom placements leave 0.
    const PlacementCase cases[] = {
        { { 768, 1024 }, "center", 0, { 0, 0 } },
        { { 1080, 1920 }, "center", 0, { 0, 960 - 512 * 1.40625f } },
        { { 1080, 1920 }, "bottom", 2, { 0, 0 } },
        { { 1080, 1920 }, "bottom_left", 2, { 0, 0 } },
        { { 1080, 1920 }, "bottom_right", 2, { 0, 0 } },
        { { 1080, 1920 }, "right_center", 2, { 0, 240 } },
        { { 1080, 1920 }, "left_center", 2, { 0, 240 } },
        { { 1080, 1920 }, "bottom_right", 0, { 0, 0 } },
        { { 1536, 2048 }, "right_center", 0, { 0, 0 } },
    };
    for (const PlacementCase& sample : cases) {
        engine::SceneManager::getInstance().setWinSize(sample.window);
        Node* root = load(sample.placement, sample.mode);
        ASSERT_NE(root, nullptr);
        const Vec2 corner = root->convertToWorldSpace({ 0, 0 });
        // The corner has gone through float scaling and anchoring, hence a tolerance instead of an
        // exact comparison.
        EXPECT_NEAR(corner.x, sample.worldOfDesignPoint.x, 1e-3) << sample.placement << " " << sample.window.width;
        EXPECT_NEAR(corner.y, sample.worldOfDesignPoint.y, 1e-3) << sample.placement << " " << sample.window.width;
    }
}

TEST_F(GameReaderManagerTest, CenterAndBottom_PutTheFrameCentreWhereTheyShould)
{
    engine::SceneManager::getInstance().setWinSize({ 1080, 1920 });
    // The frame's middle lands at 384 * 1.40625 = 540 and 512 * 1.40625 = 720, which is below the
    // window's own middle at 960 because the frame stands on the bottom edge.
    const Vec2 bottomCentre = load("bottom", 2)->convertToWorldSpace({ 384, 512 });
    EXPECT_NEAR(bottomCentre.x, 540, 1e-3);
    EXPECT_NEAR(bottomCentre.y, 720, 1e-3);
    engine::SceneManager::getInstance().setWinSize({ 768, 1024 });
    const Vec2 centre = load("center", 0)->convertToWorldSpace({ 384, 512 });
    EXPECT_NEAR(centre.x, 384, 1e-3);
    EXPECT_NEAR(centre.y, 512, 1e-3);
}

TEST_F(GameReaderManagerTest, UnknownPlacement_KeepsTheFilesAnchorAndPositionButScales)
{
    engine::SceneManager::getInstance().setWinSize({ 1080, 1920 });
    // The capital C is deliberate: placement names are matched by case, so this one counts as
    // unknown. The scale of mode 1 is applied all the same.
    Node* root = load("Center", 1);
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(root->getScale(), 1.875f);
}

TEST_F(GameReaderManagerTest, MissingFile_GivesNothing)
{
    EXPECT_EQ(GameReaderManager::getNodeReaderFile("no_such.csb", "center", 0), nullptr);
}

TEST_F(GameReaderManagerTest, NamedLookups_SearchDirectChildrenOnly)
{
    Node* root = load("center", 0);
    ASSERT_NE(GameReaderManager::getNodeFromParent(root, "panel"), nullptr);
    // "inner" sits inside "panel", so a lookup from the root misses it and it has to be reached in
    // two steps.
    EXPECT_EQ(GameReaderManager::getNodeFromParent(root, "inner"), nullptr);
    EXPECT_NE(
        GameReaderManager::getNodeFromParent(GameReaderManager::getNodeFromParent(root, "panel"), "inner"), nullptr);
    EXPECT_NE(GameReaderManager::getSpriteFromParent(root, "badge"), nullptr);
    // "panel" exists but is not a sprite, so the sprite lookup answers null instead of a wrongly
    // typed pointer. A null parent gives null too, which lets lookups be chained.
    EXPECT_EQ(GameReaderManager::getSpriteFromParent(root, "panel"), nullptr);
    EXPECT_EQ(GameReaderManager::getNodeFromParent(nullptr, "panel"), nullptr);
}

} // namespace
