/*
 * Tests the paint manager on PNG files in a temporary folder, reading back the canvas bytes, the
 * sprite's texture and the rectangle queue. A stroke is set up with addDrawImage, touch calls put
 * rectangles in the queue, and a 0.05 s tick paints a limited batch from its front, then refreshes
 * the sprite. Once the touch has ended and a tick finds the queue empty, the stroke's pictures and
 * sprite are let go, while the canvas stays cached by path. One test compares the painting with a
 * slow pixel-by-pixel reference. Touch points count y from the bottom, image rows from the top.
 */
#include "engine/base/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/image/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/paint/DrawImageManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

using engine::Image;
using engine::RefPtr;
using engine::Vec2;
using Rgba = std::array<uint8_t, 4>;
// Picture contents by column and row, rows counted from the top as the image stores them.
using Picture = std::function<Rgba(int column, int row)>;

constexpr float kFrame = 1.0f / 60.0f;
constexpr Rgba kBlank { 0, 0, 0, 0 };
constexpr Rgba kRed { 255, 0, 0, 255 };
constexpr Rgba kBlue { 0, 0, 255, 255 };

Picture filled(Rgba colour)
{
    return [colour](int, int) { return colour; };
}

// No bounds check: the caller keeps column and row inside the image, and the image must not be
// empty. Tests that think in sprite points pass height - y as the row.
Rgba pixel(const Image* image, int column, int row)
{
    const uint8_t* data = image->getData() + 4 * (column + image->getWidth() * row);
    return { data[0], data[1], data[2], data[3] };
}

// Drives the manager the way the game does: a running scene, real frames at 60 fps, so the 0.05 s tick fires on
// every third frame after the manager has entered the scene.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's files.
        folder_ = std::filesystem::temp_directory_path() / ("glimmerade-paint-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        previousRoot_ = engine::FileUtils::getInstance().getAssetRoot();
        engine::FileUtils::getInstance().setAssetRoot(folder_.string());
        engine::SceneManager::getInstance().end();
        scene_ = enterNewScene();
        sprite_ = engine::Sprite::create();
        scene_->addChild(sprite_);
        // Fetched last, because the manager becomes a child of the running scene and so needs one.
        manager_ = DrawImageManager::getInstance();
    }

    void TearDown() override
    {
        engine::SceneManager::getInstance().end();
        // Tests reuse names such as canvas.png, so a texture left in the cache could show the next
        // test a picture of this one.
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setAssetRoot(previousRoot_);
        std::filesystem::remove_all(folder_);
    }

    static engine::Scene* enterNewScene()
    {
        engine::Scene* scene = engine::Scene::create();
        engine::SceneManager::getInstance().replaceScene(scene);
        // One frame lets the replacement take effect, so the scene is running when this returns.
        frames(1);
        return scene;
    }

    static void frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            engine::SceneManager::getInstance().mainLoop(kFrame);
        }
    }

    // Three frames of 1/60 s make one 0.05 s tick. Three frames in a row contain one tick,
    // whatever point of the interval the call starts at.
    static void ticks(int count) { frames(3 * count); }

    // The picture function is called once per pixel, row by row from the top, so a seeded random
    // source gives a repeatable picture. The result goes through a PNG file because the manager
    // loads its pictures by name.
    void writePicture(const std::string& name, int width, int height, const Picture& picture) const
    {
        std::vector<uint8_t> rgba;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const Rgba colour = picture(column, row);
                rgba.insert(rgba.end(), colour.begin(), colour.end());
            }
        }
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithRawData(std::move(rgba), width, height));
        ASSERT_TRUE(image->saveToFile((folder_ / name).string()));
    }

    /// A canvas and a paint picture of one size, and a stroke on them.
    void setUpStroke(int width, int height, Rgba canvas, Rgba paint, DRAWTYPE kind, int radius, bool isAuto = false)
    {
        // Writing canvas.png again does not change a canvas the manager has already cached: a
        // second stroke in one test goes on with the pixels as they are, unless clearDrawImage
        // puts the loaded ones back.
        writePicture("canvas.png", width, height, filled(canvas));
        writePicture("paint.png", width, height, filled(paint));
        manager_->addDrawImage(sprite_, "canvas.png", "paint.png", "", kind, radius, isAuto);
    }

    // The current stroke's canvas, null until the manager has been given a first stroke. It stays
    // readable after the clean-up.
    Image* canvas() const { return manager_->getInitImage(); }

    /// The sprite's texture holds exactly what a texture made afresh from the canvas would.
    static void expectShows(engine::Sprite* sprite, const Image* canvas)
    {
        ASSERT_NE(sprite->getTexture(), nullptr);
        const RefPtr<engine::Texture> fresh = engine::Texture::createWithImage(*canvas);
        const engine::Texture& shown = *sprite->getTexture();
        ASSERT_EQ(shown.getPixelsWide(), fresh->getPixelsWide());
        ASSERT_EQ(shown.getPixelsHigh(), fresh->getPixelsHigh());
        // Texture pixels are one 32-bit word each, so the range is width x height words rather
        // than the image's byte length.
        EXPECT_TRUE(std::equal(
            fresh->getPixels(), fresh->getPixels() + canvas->getWidth() * canvas->getHeight(), shown.getPixels()));
        EXPECT_EQ(shown.isOpaque(), fresh->isOpaque());
    }

    std::filesystem::path folder_;
    std::string previousRoot_;
    // Owned by the scene graph, like sprite_ and manager_: none of them may be used once the scene
    // has been replaced or ended, unless a test holds a reference of its own.
    engine::Scene* scene_ = nullptr;
    engine::Sprite* sprite_ = nullptr;
    DrawImageManager* manager_ = nullptr;
};

// The cases print by name in the test list, not as raw bytes that hold pointers.
template <class Case>
requires requires(const Case& sample) { sample.name; }
void PrintTo(const Case& sample, std::ostream* out) { *out << sample.name; }

// Sprite point (x, y) is column x of image row H - y; row y = 0 lies past the data.
struct DiscCase {
    const char* name;
    int width;
    int height;
    Vec2 centre;
};

class PaintDisc : public PaintTest, public ::testing::WithParamInterface<DiscCase> { };

TEST_P(PaintDisc, PaintsExactlyThePixelsStrictlyInsideTheRadius)
{
    const DiscCase& disc = GetParam();
    setUpStroke(disc.width, disc.height, kBlank, kRed, DRAWTYPE_COPY, 10);
    manager_->onBeganTouch(disc.centre);
    ticks(1);
    const int centreX = int(disc.centre.x);
    const int centreY = int(disc.centre.y);
    for (int row = 0; row < disc.height; ++row) {
        for (int x = 0; x < disc.width; ++x) {
            // Runs from the height down to 1, so y = 0, which has no image row, is not asked for.
            // With the centre at (0, 0) and radius 10 the painted part is a quarter disc in the
            // bottom-left corner; at (12, 20) in a picture 20 high the upper half is cut off.
            const int y = disc.height - row;
            const bool inside = (x - centreX) * (x - centreX) + (y - centreY) * (y - centreY) < 100;
            EXPECT_EQ(pixel(canvas(), x, row), inside ? kRed : kBlank) << "x " << x << " y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PaintBrush, PaintDisc,
    ::testing::Values(DiscCase { "RadiusTenInside", 41, 41, { 20, 20 } }, DiscCase { "AtOrigin", 30, 30, { 0, 0 } },
        DiscCase { "AtTopEdge", 30, 20, { 12, 20 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, CircleOfRadiusTen_LeavesThePixelTenStraightAboveUnpainted)
{
    setUpStroke(41, 41, kBlank, kRed, DRAWTYPE_COPY, 10);
    manager_->onBeganTouch({ 20, 20 });
    ticks(1);
    // y 29 is 9 above the centre, and 81 is below 100. y 30 is 10 above, and 100 is not below 100,
    // so the rim stays unpainted.
    EXPECT_EQ(pixel(canvas(), 20, 41 - 29), kRed);
    EXPECT_EQ(pixel(canvas(), 20, 41 - 30), kBlank);
}

TEST_F(PaintTest, CircleOfNoRadius_PaintsNothing)
{
    for (const int radius : { 0, -3 }) {
        SCOPED_TRACE(radius);
        setUpStroke(16, 16, kBlank, kRed, DRAWTYPE_COPY, radius);
        manager_->onBeganTouch({ 8, 8 });
        manager_->onMovedTouch({ 12, 9 }, true);
        ticks(2);
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                ASSERT_EQ(pixel(canvas(), column, row), kBlank) << column << ", " << row;
            }
        }
    }
}

TEST_F(PaintTest, BrushAtRightEdge_LeavesTheOppositeEdgeAlone)
{
    // Column W would land on column 0 one row down.
    setUpStroke(16, 16, kBlank, kRed, DRAWTYPE_COPY, 3);
    manager_->onBeganTouch({ 16, 8 });
    ticks(1);
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(pixel(canvas(), 0, row), kBlank) << "row " << row;
    }
    // Column 15 is one left of the centre. This shows that the stroke did paint, so the loop above
    // has not passed on an idle brush.
    EXPECT_EQ(pixel(canvas(), 15, 16 - 8), kRed);
}

TEST_F(PaintTest, ClearPasses_MoveTheSamePixelFortyPercentEachTime)
{
    setUpStroke(8, 8, { 200, 200, 200, 200 }, kBlank, DRAWTYPE_CLEAR, 2);
    manager_->onBeganTouch({ 4, 4 });
    // The paint is all zero, so a pass keeps 60 percent: 200 gives 120, then 72, then 43.2, which
    // is cut to 43.
    const std::array<uint8_t, 3> expected { 120, 72, 43 };
    for (uint8_t value : expected) {
        ticks(1);
        EXPECT_EQ(pixel(canvas(), 4, 8 - 4), (Rgba { value, value, value, value }));
        manager_->onMovedTouch({ 4, 4 }, true);
    }
}

TEST_F(PaintTest, ClearPasses_BlendOncePerRectangleOfTheBatch)
{
    setUpStroke(8, 8, { 200, 200, 200, 200 }, kBlank, DRAWTYPE_CLEAR, 2);
    manager_->onBeganTouch({ 4, 4 });
    manager_->onMovedTouch({ 4, 4 }, true);
    manager_->onMovedTouch({ 4, 4 }, true);
    // The press and two moves queue three rectangles, well under the batch limit, so one tick
    // takes 200 through 120 and 72 to 43. Merging equal rectangles would stop at 120.
    ticks(1);
    EXPECT_EQ(pixel(canvas(), 4, 8 - 4), (Rgba { 43, 43, 43, 43 }));
}

TEST_F(PaintTest, CoverWeights_FallFromTwentyPercentAtTheCentreToTwoAtRadiusLessOne)
{
    // Truncated single-precision results: 250 x 0.18 gives 44 in float (45 in double).
    const Rgba start { 200, 0, 100, 0 };
    // The weight at distance d is (10 - d) / 10 x 0.2. At the centre that gives 200 x 0.8 + 0 x
    // 0.2 = 160, 0 x 0.8 + 250 x 0.2 = 50 and 100 x 0.8 + 200 x 0.2 = 120. At d 9 the weight is
    // 0.02 and 200 falls to 196.
    setUpStroke(40, 40, start, { 0, 250, 200, 250 }, DRAWTYPE_COVER, 10);
    manager_->onBeganTouch({ 20, 20 });
    ticks(1);
    struct Case {
        int dx;
        int dy;
        Rgba expected;
    };
    const Case cases[] = {
        { 0, 0, { 160, 50, 120, 50 } }, // d 0: 20 %
        { 1, 0, { 164, 44, 118, 44 } }, // d 1: 18 %
        { 0, -9, { 196, 5, 102, 5 } }, // d 9: 2 %
        { 6, 7, { 196, 5, 102, 5 } }, // sqrt 85 truncates to 9
        { 0, 10, start }, // outside the circle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixel(canvas(), 20 + c.dx, 40 - (20 + c.dy)), c.expected) << c.dx << ", " << c.dy;
    }
}

TEST_F(PaintTest, CoverBeyondTheRadius_LeavesThePixelAlone)
{
    // A new stroke with a smaller brush takes over cover bands queued with radius 6; beyond its radius of 2 the
    // weight would be negative and push the canvas away from the paint.
    setUpStroke(40, 40, { 100, 100, 100, 100 }, { 200, 200, 200, 200 }, DRAWTYPE_COVER, 6, true);
    manager_->onBeganTouch({ 10, 20 });
    manager_->onMovedTouch({ 20, 20 }, true);
    // The queued rectangles keep their size from radius 6, but the tick works with the new
    // stroke's radius of 2.
    manager_->addDrawImage(sprite_, "canvas.png", "paint.png", "", DRAWTYPE_COVER, 2, true);
    ticks(1);
    // Column 15 is crossed by one band only, centred on row 20.
    for (int y = 14; y <= 26; ++y) {
        const Rgba got = pixel(canvas(), 15, 40 - y);
        // On the centre row the weight is 0.2 and 100 becomes 120; one row off it is 0.1 and gives
        // 110. Two rows off it is 0, and at six rows (2 - 6) / 2 x 0.2 = -0.4 would drag the pixel
        // down to 60.
        if (std::abs(y - 20) >= 2) {
            EXPECT_EQ(got, (Rgba { 100, 100, 100, 100 })) << "y " << y;
        } else {
            EXPECT_GT(got[0], 100) << "y " << y;
        }
    }
}

TEST_F(PaintTest, RangeImage_LimitsCopyAndCoverButNotClear)
{
    // The stencil forbids the left half of the canvas.
    writePicture("range.png", 8, 8, [](int column, int) { return Rgba { 0, 0, 0, uint8_t(column < 4 ? 0 : 255) }; });
    for (DRAWTYPE kind : { DRAWTYPE_COPY, DRAWTYPE_COVER, DRAWTYPE_CLEAR }) {
        setUpStroke(8, 8, kBlank, kRed, kind, 20);
        // canvas.png is cached from the first round on, so it still carries the paint of the kind
        // before; the reset gives the next kind a blank canvas.
        manager_->clearDrawImage("canvas.png");
        manager_->addDrawImage(sprite_, "canvas.png", "paint.png", "range.png", kind, 20, false);
        manager_->onBeganTouch({ 4, 4 });
        ticks(1);
        const bool limited = kind != DRAWTYPE_CLEAR;
        // Radius 20 covers the whole 8 x 8 picture from its middle, so only the stencil can keep
        // column 1 blank. Clear ignores it and moves the blank pixel towards red.
        EXPECT_EQ(pixel(canvas(), 1, 3) == kBlank, limited) << "kind " << kind;
        EXPECT_NE(pixel(canvas(), 6, 3), kBlank) << "kind " << kind;
    }
}

TEST_F(PaintTest, RangeImageShorterThanTheCanvas_IsNeverReadOutsideItsData)
{
    // Rows above the stencil's height give negative offsets; like offsets past its end they set no limit.
    writePicture("range.png", 8, 4, filled(kBlank));
    setUpStroke(8, 8, kBlank, kRed, DRAWTYPE_COPY, 20);
    manager_->addDrawImage(sprite_, "canvas.png", "paint.png", "range.png", DRAWTYPE_COPY, 20, false);
    manager_->onBeganTouch({ 4, 4 });
    ticks(1);
    for (int row = 0; row < 8; ++row) {
        // The stencil's row is its own height less y. Canvas row 0 is y 8, so 4 - 8 = -4 is
        // outside and sets no limit; canvas row 4 is y 4, stencil row 0, where alpha 0 forbids the
        // paint.
        EXPECT_EQ(pixel(canvas(), 3, row), row < 4 ? kRed : kBlank) << "row " << row;
    }
}

TEST_F(PaintTest, RangeName_WithoutPng_MeansNoLimit)
{
    EXPECT_EQ(manager_->getRangeImageIcon(""), nullptr);
    EXPECT_EQ(manager_->getRangeImageIcon("brivane/mask/range"), nullptr);
    setUpStroke(8, 8, kBlank, kRed, DRAWTYPE_COPY, 20);
    manager_->addDrawImage(sprite_, "canvas.png", "paint.png", "range.jpg", DRAWTYPE_COPY, 20, false);
    EXPECT_EQ(manager_->getRangeImage(), nullptr);
    manager_->onBeganTouch({ 4, 4 });
    ticks(1);
    EXPECT_EQ(pixel(canvas(), 1, 3), kRed);
}

// A smaller draw image (a mismatched picture, or an empty one for a missing file) is read at offsets computed on
// the canvas's size; pixels whose bytes lie past its data stay as they were.
class PaintShortDrawImage : public PaintTest, public ::testing::WithParamInterface<DRAWTYPE> { };

TEST_P(PaintShortDrawImage, IsNeverReadPastItsData)
{
    const Rgba start { 100, 100, 100, 100 };
    writePicture("canvas.png", 8, 8, filled(start));
    writePicture("half.png", 8, 4, filled({ 200, 200, 200, 200 }));
    for (const char* drawName : { "half.png", "missing.png" }) {
        manager_->clearDrawImage("canvas.png");
        manager_->addDrawImage(sprite_, "canvas.png", drawName, "", GetParam(), 20, false);
        manager_->onBeganTouch({ 4, 4 });
        const engine::Texture* before = sprite_->getTexture();
        ticks(1);
        const bool missing = drawName == std::string("missing.png");
        for (int row = 0; row < 8; ++row) {
            // half.png holds 8 x 4 x 4 = 128 bytes. Canvas row 3 ends at byte 127, and row 4
            // starts at 4 x 8 x 4 = 128, the first one past the data. So the upper four rows
            // change, unlike with a short stencil, whose offsets use its own height.
            const bool readable = !missing && row < 4;
            EXPECT_EQ(pixel(canvas(), 4, row) != start, readable) << drawName << " row " << row;
        }
        EXPECT_EQ(sprite_->getTexture() != before, !missing) << drawName;
    }
}

INSTANTIATE_TEST_SUITE_P(PaintBrush, PaintShortDrawImage,
    ::testing::Values(DRAWTYPE_COPY, DRAWTYPE_COVER, DRAWTYPE_CLEAR),
    [](const auto& info) { return std::to_string(int(info.param)); });

TEST_F(PaintTest, MissingCanvasPicture_PaintsNothingAndKeepsTheTexture)
{
    writePicture("paint.png", 8, 8, filled(kRed));
    manager_->addDrawImage(sprite_, "missing.png", "paint.png", "", DRAWTYPE_COPY, 5, false);
    EXPECT_TRUE(canvas()->isEmpty());
    manager_->onBeganTouch({ 4, 4 });
    ticks(1);
    EXPECT_EQ(sprite_->getTexture(), nullptr);
}

TEST_F(PaintTest, TextureRefresh_ShowsTheCanvasOnlyAfterATickThatChangedAPixel)
{
    setUpStroke(8, 8, kBlank, kRed, DRAWTYPE_COPY, 2);
    manager_->onBeganTouch({ 1, 8 });
    ticks(1);
    engine::Texture* shown = sprite_->getTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(sprite_->getContentSize(), engine::Size(8, 8));
    // Words hold alpha, red, green and blue from the top byte down and run row by row from the
    // top. Word 1 is column 1 of the top row, where the touch at y 8 landed, and word 56 is column
    // 0 of the last row.
    EXPECT_EQ(shown->getPixels()[1], 0xffff0000u) << "top row, column 1: opaque red";
    EXPECT_EQ(shown->getPixels()[8 * 7], 0u) << "bottom-left stays transparent";

    manager_->onMovedTouch({ 100, 100 }, true);
    ticks(1);
    EXPECT_EQ(sprite_->getTexture(), shown) << "a pass off the canvas writes nothing";
}

// A tick hands the sprite's texture only the rows it changed, in place, when nothing but the sprite holds it; a
// texture held elsewhere as well (a copy of the girl) keeps what it showed, and the sprite gets a new one.
class PaintRefresh : public PaintTest, public ::testing::WithParamInterface<bool> { };

TEST_P(PaintRefresh, ChangesTheShownTextureInPlace_OnlyWhenNothingElseHoldsIt)
{
    const bool heldElsewhere = GetParam();
    setUpStroke(16, 16, kBlank, kRed, DRAWTYPE_COPY, 2);
    manager_->onBeganTouch({ 2, 14 });
    ticks(1);
    RefPtr<engine::Texture> first = sprite_->getTexture();
    ASSERT_NE(first, nullptr);
    const std::vector<uint32_t> before(first->getPixels(), first->getPixels() + 16 * 16);
    const uint64_t firstId = first->getPixelsId();
    const engine::Texture* firstTexture = first.get();
    if (!heldElsewhere) {
        // The test's own reference counts as a holder. Dropping it leaves the sprite as the only
        // one; firstTexture is kept just for comparing addresses.
        first = nullptr;
    }
    manager_->onMovedTouch({ 12, 4 }, true);
    ticks(1);
    expectShows(sprite_, canvas());
    EXPECT_NE(sprite_->getTexture()->getPixelsId(), firstId) << "changed pixels are named anew";
    if (heldElsewhere) {
        EXPECT_NE(sprite_->getTexture(), firstTexture);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), first->getPixels()));
    } else {
        EXPECT_EQ(sprite_->getTexture(), firstTexture);
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, PaintRefresh, ::testing::Bool(),
    [](const auto& info) { return info.param ? std::string("HeldElsewhere") : std::string("SpriteOnly"); });

TEST_F(PaintTest, ImageCaches_KeepOneCanvasPerPathUntilItIsCleared)
{
    setUpStroke(8, 8, kBlank, kRed, DRAWTYPE_COPY, 2);
    Image* first = canvas();
    manager_->onBeganTouch({ 4, 4 });
    ticks(1);
    EXPECT_EQ(manager_->getInitImageIcon("canvas.png"), first);
    EXPECT_EQ(pixel(first, 4, 4), kRed);

    engine::Texture* shown = sprite_->getTexture();
    manager_->clearDrawImage("canvas.png");
    // The same Image object is refilled, so pointers to it, like `first`, stay valid across a
    // reset.
    EXPECT_EQ(manager_->getInitImageIcon("canvas.png"), first);
    EXPECT_EQ(pixel(first, 4, 4), kBlank);
    EXPECT_EQ(sprite_->getTexture(), shown) << "the sprite is the room's to reset";
    // A second reset puts the loaded pixels back as the first did: it does not read what the first left behind.
    manager_->onBeganTouch({ 4, 4 });
    ticks(1);
    ASSERT_EQ(pixel(first, 4, 4), kRed);
    manager_->clearDrawImage("canvas.png");
    EXPECT_EQ(pixel(first, 4, 4), kBlank);

    // A picture that failed to load stays cached as empty; it is not retried when the file appears.
    Image* missing = manager_->getInitImageIcon("late.png");
    EXPECT_TRUE(missing->isEmpty());
    writePicture("late.png", 2, 2, filled(kRed));
    EXPECT_EQ(manager_->getInitImageIcon("late.png"), missing);
    EXPECT_TRUE(missing->isEmpty());
}

TEST_F(PaintTest, TextureRefresh_ShowsTheWholeCanvas_AcrossLayersAndResets)
{
    // Only what a tick wrote is converted again while the sprite shows the last texture made from its canvas; every
    // other way the canvas or the sprite changes must still end with the whole canvas on screen.
    setUpStroke(40, 30, kBlank, kRed, DRAWTYPE_COPY, 4, true);
    writePicture("other.png", 40, 30, filled({ 0, 255, 0, 128 }));
    engine::Sprite* otherLayer = engine::Sprite::create();
    scene_->addChild(otherLayer);
    // One whole stroke: set up, press, one move with fill-in, release, three ticks. The strokes
    // below are short enough for the first tick to take them whole, and the next one finds the
    // queue empty and lets the sprite and pictures go, so each call has to set everything up
    // again.
    const auto stroke
        = [this](engine::Sprite* layer, const char* canvasName, const char* paintName, Vec2 from, Vec2 to) {
              manager_->addDrawImage(layer, canvasName, paintName, "", DRAWTYPE_COPY, 4, true);
              manager_->onBeganTouch(from);
              manager_->onMovedTouch(to, true);
              manager_->onEndTouch();
              ticks(3);
              expectShows(layer, manager_->getInitImageIcon(canvasName));
          };
    stroke(sprite_, "canvas.png", "paint.png", { 2, 2 }, { 30, 10 });
    stroke(sprite_, "canvas.png", "paint.png", { 35, 28 }, { 5, 25 });
    stroke(otherLayer, "other.png", "paint.png", { 20, 5 }, { 20, 25 });
    stroke(sprite_, "canvas.png", "other.png", { 10, 15 }, { 38, 15 });

    // A room's reset: the sprite shows the blank file again and the canvas is reloaded.
    sprite_->setTexture("canvas.png");
    manager_->clearDrawImage("canvas.png");
    stroke(sprite_, "canvas.png", "paint.png", { 20, 20 }, { 22, 4 });
    // The sprite made to show another picture while its canvas stays painted.
    sprite_->setTexture("other.png");
    stroke(sprite_, "canvas.png", "paint.png", { 3, 3 }, { 4, 4 });
    // A canvas painted with no sprite to show it, then shown again.
    manager_->addDrawImage(nullptr, "canvas.png", "other.png", "", DRAWTYPE_COPY, 4, true);
    // The null sprite gets no texture, so the canvas now holds paint that sprite_ has not shown;
    // the next stroke has to bring that up as well.
    manager_->onBeganTouch({ 30, 25 });
    ticks(1);
    stroke(sprite_, "canvas.png", "paint.png", { 1, 29 }, { 2, 28 });
    // Painting that makes the whole canvas opaque.
    stroke(otherLayer, "other.png", "paint.png", { 0, 0 }, { 0, 0 });
    manager_->addDrawImage(otherLayer, "other.png", "paint.png", "", DRAWTYPE_COPY, 40, false);
    // The farthest corner is 25 from the centre (20, 15) of the 40 x 30 picture, so radius 40
    // turns the whole canvas into the opaque paint.
    manager_->onBeganTouch({ 20, 15 });
    ticks(1);
    expectShows(otherLayer, manager_->getInitImageIcon("other.png"));
    EXPECT_TRUE(otherLayer->getTexture()->isOpaque());
}

TEST_F(PaintTest, TextureRefresh_ShowsTheCanvas_WhenCopyTicksMeetOtherKindsAndTheOpacityChanges)
{
    // A plain copy tick hands the texture the paint picture's own words; any other write in between must not be lost
    // by that, nor the opacity the words bring.
    setUpStroke(24, 20, { 0, 0, 255, 255 }, { 10, 200, 30, 90 }, DRAWTYPE_COPY, 5, true);
    writePicture("stencil.png", 24, 20, [](int column, int) {
        return Rgba { 0, 0, 0, uint8_t(column < 12 ? 255 : 0) };
    });
    // The first tick shows the whole opaque canvas, the next ones only what they change.
    manager_->onBeganTouch({ 12, 10 });
    ticks(1);
    expectShows(sprite_, canvas());
    // Runs just one tick after setting the stroke up again, and compares at once. There is no
    // onEndTouch, so the stroke is not cleaned up between calls.
    const auto tick = [this](const char* range, DRAWTYPE kind, Vec2 from, Vec2 to) {
        manager_->addDrawImage(sprite_, "canvas.png", "paint.png", range, kind, 5, true);
        manager_->onBeganTouch(from);
        manager_->onMovedTouch(to, true);
        ticks(1);
        expectShows(sprite_, canvas());
    };
    // A pixel copied on its own, before a copy tick far from it.
    manager_->onDrawCopyImage(0, 1);
    tick("", DRAWTYPE_COPY, { 20, 18 }, { 22, 19 });
    tick("", DRAWTYPE_COPY, { 2, 2 }, { 20, 4 });
    // The stencil allows only columns 0 to 11, so the right part of this stroke leaves the canvas
    // as it was, and the refresh must not show the paint there.
    tick("stencil.png", DRAWTYPE_COPY, { 2, 15 }, { 22, 15 });
    tick("", DRAWTYPE_COVER, { 4, 8 }, { 8, 12 });
    tick("", DRAWTYPE_COPY, { 6, 6 }, { 18, 18 });
    tick("", DRAWTYPE_CLEAR, { 20, 2 }, { 3, 17 });
    EXPECT_FALSE(sprite_->getTexture()->isOpaque());
}

// The painters pixel by pixel, as defined: rectangles in batch order, x outer, y inner, every offset on the canvas's
// size (all three pictures share it here). Columns stop short of W.
void paintByDefinition(std::vector<uint8_t>& canvas, const std::vector<uint8_t>& draw,
    const std::vector<uint8_t>& range, int width, int height, const std::vector<DrawRect>& batch, int radius,
    DRAWTYPE kind)
{
    for (const DrawRect& rect : batch) {
        for (int x = rect.minX; x <= rect.maxX; ++x) {
            for (int y = rect.minY; y <= rect.maxY; ++y) {
                const int dx = x - rect.centerX;
                const int dy = y - rect.centerY;
                // x = width is refused here because its offset would fall on column 0 of the next
                // row. y = 0 passes, but its offset lies past the data, so the check below drops
                // it; y = height is the top row.
                if (x < 0 || x >= width || y < 0 || y > height
                    || (rect.isCircle && dx * dx + dy * dy >= radius * radius)) {
                    continue;
                }
                const std::size_t offset = 4 * std::size_t(x + width * (height - y));
                if (offset >= canvas.size()) {
                    continue;
                }
                const bool allowed = range[offset + 3] != 0;
                float weight = 0.4f;
                if (kind == DRAWTYPE_COVER) {
                    // The distance is exact along an axis and cut to a whole number elsewhere: dx
                    // 6 and dy 7 give 9.
                    const int d = dx == 0 ? std::abs(dy)
                        : dy == 0         ? std::abs(dx)
                                          : int(std::sqrt(double(dx * dx + dy * dy)));
                    // A band reaches out to d = radius, where the weight is 0 and the pixel keeps
                    // its value. Beyond that the formula would go negative, which does not occur
                    // here because the caller empties the queue before it changes the radius.
                    weight = float(radius - d) / float(radius) * 0.2f;
                }
                for (std::size_t channel = offset; channel < offset + 4; ++channel) {
                    if (kind == DRAWTYPE_COPY && allowed) {
                        canvas[channel] = draw[channel];
                    } else if (kind == DRAWTYPE_CLEAR) {
                        const float kept = float(canvas[channel]) * 0.6f;
                        const float moved = float(draw[channel]) * 0.4f;
                        // The two products are separate floats and their sum is cut, not rounded.
                        // The comparison is byte by byte, so this has to match the painters: 72
                        // against paint 0 gives 43.2 and so 43.
                        canvas[channel] = uint8_t(int(kept + moved));
                    } else if (kind == DRAWTYPE_COVER && allowed) {
                        const float kept = float(canvas[channel]) * (1.0f - weight);
                        const float moved = float(draw[channel]) * weight;
                        canvas[channel] = uint8_t(int(kept + moved));
                    }
                }
            }
        }
    }
}

TEST_F(PaintTest, RowByRowPainting_GivesTheBytesOfThePixelByPixelDefinition)
{
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    // A fixed seed, so a failure repeats with the same pictures and strokes on the same standard
    // library; the distributions may differ between libraries.
    std::mt19937 random(20240611);
    const auto noise = [&random](bool stencil) {
        return [&random, stencil](int, int) {
            // One random word per pixel: a stencil's alpha is 0 for about one pixel in three, and
            // the other pictures take their four channels from the word's four bytes.
            const uint32_t bits = random();
            if (stencil) {
                return Rgba { 0, 0, 0, uint8_t(bits % 3 == 0 ? 0 : 255) };
            }
            return Rgba { uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24) };
        };
    };
    writePicture("canvas.png", kWidth, kHeight, noise(false));
    writePicture("paint.png", kWidth, kHeight, noise(false));
    writePicture("range.png", kWidth, kHeight, noise(true));
    const auto point = [&random] {
        // Points fall up to 20 outside the picture on each side while the radius is 12 at most, so
        // some dabs can straddle the edge and others miss it altogether.
        return Vec2 { std::uniform_real_distribution<float>(-20, kWidth + 20)(random),
            std::uniform_real_distribution<float>(-20, kHeight + 20)(random) };
    };
    // The copy kind twice: with the stencil, and without (all allowed).
    const std::pair<DRAWTYPE, const char*> strokes[] = { { DRAWTYPE_COPY, "range.png" },
        { DRAWTYPE_COVER, "range.png" }, { DRAWTYPE_CLEAR, "range.png" }, { DRAWTYPE_COPY, "" } };
    for (const auto& [kind, rangeName] : strokes) {
        const int radius = std::uniform_int_distribution<int>(1, 12)(random);
        manager_->addDrawImage(sprite_, "canvas.png", "paint.png", rangeName, kind, radius, true);
        const Image* range = manager_->getRangeImage();
        // The reference function needs a stencil in any case; with no range picture, one filled
        // with 255 allows the whole canvas.
        const std::vector<uint8_t> stencil = range
            ? std::vector<uint8_t>(range->getData(), range->getData() + range->getDataLen())
            : std::vector<uint8_t>(std::size_t(kWidth) * kHeight * 4, 255);
        const Image* paint = manager_->getDrawImage();
        const std::vector<uint8_t> source(paint->getData(), paint->getData() + paint->getDataLen());
        manager_->onBeganTouch(point());
        for (int move = 0; move < 12; ++move) {
            manager_->onMovedTouch(point(), true);
        }
        while (!manager_->getRectQueue().empty()) {
            const RectQueue& queue = manager_->getRectQueue();
            // The same limits per tick as the manager's: 50 rectangles for cover, 100 for the
            // other kinds. The batch and the canvas are copied before the tick, which removes the
            // first and overwrites the second.
            const std::size_t count = std::min<std::size_t>(queue.size(), kind == DRAWTYPE_COVER ? 50 : 100);
            const std::vector<DrawRect> batch(queue.begin(), queue.begin() + std::ptrdiff_t(count));
            std::vector<uint8_t> expected(canvas()->getData(), canvas()->getData() + canvas()->getDataLen());
            paintByDefinition(expected, source, stencil, kWidth, kHeight, batch, radius, kind);
            ticks(1);
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), canvas()->getData())) << "kind " << kind;
            expectShows(sprite_, canvas());
        }
    }
}

struct FillCase {
    const char* name;
    DRAWTYPE kind;
    Vec2 from;
    Vec2 to;
    /// The circle at `to`, then the bands, in queue order.
    DrawRect circle;
    std::vector<DrawRect> bands;
};

class PaintFillIn : public PaintTest, public ::testing::WithParamInterface<FillCase> { };

TEST_P(PaintFillIn, QueuesTheCircleThenBandsFromTheLastPoint)
{
    const FillCase& fill = GetParam();
    setUpStroke(8, 8, kBlank, kRed, fill.kind, 10, true);
    manager_->onBeganTouch(fill.from);
    manager_->onMovedTouch(fill.to, true);
    const RectQueue& queue = manager_->getRectQueue();
    // Entry 0 is the circle of the press, entry 1 that of the move, and the bands come after. No
    // tick runs in between, so nothing has been taken out.
    ASSERT_EQ(queue.size(), 2 + fill.bands.size());
    EXPECT_EQ(queue[1], fill.circle);
    for (std::size_t index = 0; index < fill.bands.size(); ++index) {
        EXPECT_EQ(queue[2 + index], fill.bands[index]) << "band " << index;
    }
}

// Radius 10 at whole-pixel centres. Horizontal strokes get upright bands (x +- h, y +- 10), vertical strokes flat
// ones (x +- 10, y +- h); h is 5 for the copy kind and 0 for the others.
DrawRect circle(int x, int y) { return { x - 10, x + 10, y - 10, y + 10, x, y, true }; }
DrawRect upright(int x, int y, int h) { return { x - h, x + h, y - 10, y + 10, x, y, false }; }
DrawRect flat(int x, int y, int h) { return { x - 10, x + 10, y - h, y + h, x, y, false }; }

// Band k of the first case has its centre at (k, 0.3 k). For k = 4 that is (4, 1.2): 1.2 - 10 =
// -8.8 is cut to -8, 11.2 to 11, and the centre row to 1. Ten across gives ten bands, k 0 to 9,
// the end point being left to the circle. The last case moves 0.4 each way, too little for a band;
// its circle's edges -4.6 and -5.4 become -4 and -5.
INSTANTIATE_TEST_SUITE_P(PaintBrush, PaintFillIn,
    ::testing::Values(
        // Centres (k, 0.3 k): every edge is the float truncated toward zero, so -9.7 gives -9.
        FillCase { "TenAcrossThreeUp", DRAWTYPE_COPY, { 0, 0 }, { 10, 3 }, circle(10, 3),
            { { -5, 5, -10, 10, 0, 0, false }, { -4, 6, -9, 10, 1, 0, false }, { -3, 7, -9, 10, 2, 0, false },
                { -2, 8, -9, 10, 3, 0, false }, { -1, 9, -8, 11, 4, 1, false }, { 0, 10, -8, 11, 5, 1, false },
                { 1, 11, -8, 11, 6, 1, false }, { 2, 12, -7, 12, 7, 2, false }, { 3, 13, -7, 12, 8, 2, false },
                { 4, 14, -7, 12, 9, 2, false } } },
        FillCase { "DiagonalCountsAsVertical", DRAWTYPE_COPY, { 3, 3 }, { 6, 6 }, circle(6, 6),
            { flat(3, 3, 5), flat(4, 4, 5), flat(5, 5, 5) } },
        FillCase { "DownAndLeft", DRAWTYPE_COPY, { 0, 0 }, { -3, -3 }, circle(-3, -3),
            { flat(0, 0, 5), flat(-1, -1, 5), flat(-2, -2, 5) } },
        FillCase { "CoverBandsAreOnePixelThick", DRAWTYPE_COVER, { 0, 0 }, { 0, 2 }, circle(0, 2),
            { flat(0, 0, 0), flat(0, 1, 0) } },
        FillCase { "ClearBandsAreOnePixelThick", DRAWTYPE_CLEAR, { 0, 0 }, { 2, 0 }, circle(2, 0),
            { upright(0, 0, 0), upright(1, 0, 0) } },
        FillCase { "UnderHalfAPixelGivesNoBand", DRAWTYPE_COPY, { 5, 5 }, { 5.4f, 4.6f },
            { -4, 15, -5, 14, 5, 4, true }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, FillIn_StartsFromTheOldPointWhenTheLastIsNotUpdated_AndIsOffWithoutIsAuto)
{
    setUpStroke(8, 8, kBlank, kRed, DRAWTYPE_COPY, 10, true);
    manager_->onBeganTouch({ 0, 0 });
    manager_->onMovedTouch({ 0, 2 }, false);
    manager_->onMovedTouch({ 0, 3 }, true);
    const RectQueue& queue = manager_->getRectQueue();
    // The press gives 1 entry, the move to y 2 a circle and 2 bands, the move to y 3 a circle and
    // 3 bands. So entry 4 is the last circle, and entries 5 to 7 are its bands at y 0, 1 and 2.
    ASSERT_EQ(queue.size(), 1 + 3 + 4u);
    EXPECT_EQ(queue[5], flat(0, 0, 5)) << "the second move fills in from (0, 0) again";
    EXPECT_EQ(queue[7], flat(0, 2, 5));

    manager_->addDrawImage(sprite_, "canvas.png", "paint.png", "", DRAWTYPE_COPY, 10, false);
    manager_->onMovedTouch({ 0, 12 }, true);
    EXPECT_EQ(queue.size(), 9u) << "only the circle";
}

TEST_F(PaintTest, MoveFarOutsideThePicture_QueuesOnlyTheBandsThatCanReachIt)
{
    // A finger reported a billion points away, or at the edge of a float, fills in only the way across the picture
    // and the brush's reach around it, and what it paints is what a move to just past the edge paints.
    for (const float far : { 1e9f, -3.4e38f }) {
        setUpStroke(8, 8, kBlank, kRed, DRAWTYPE_COPY, 2, true);
        manager_->onBeganTouch({ 4, 4 });
        manager_->onMovedTouch({ far, 4 }, true);
        manager_->onMovedTouch({ 4, far }, true);
        // The bound is 2 x 25 + 1 = 51 rectangles, while a band for each pixel of the way to 1e9
        // would mean about a billion.
        EXPECT_LE(manager_->getRectQueue().size(), 2 * (8 + 2 * 8 + 1) + 1u) << far;
        EXPECT_GE(manager_->getRectQueue().size(), 2u) << far;
    }
}

struct BatchCase {
    DRAWTYPE kind;
    std::vector<std::size_t> leftAfterEachTick;
};

void PrintTo(const BatchCase& batch, std::ostream* out) { *out << int(batch.kind); }

class PaintBatch : public PaintTest, public ::testing::WithParamInterface<BatchCase> { };

TEST_P(PaintBatch, PaintsAtMostTheKindsLimitPerTick)
{
    setUpStroke(8, 8, kBlank, kRed, GetParam().kind, 2);
    for (int index = 0; index < 250; ++index) {
        manager_->decodePointVector({ 4, 4 });
    }
    std::size_t before = 250;
    for (std::size_t left : GetParam().leftAfterEachTick) {
        frames(2);
        EXPECT_EQ(manager_->getRectQueue().size(), before) << "no tick before its 0.05 s";
        frames(1);
        EXPECT_EQ(manager_->getRectQueue().size(), left);
        before = left;
    }
}

// 250 less 100 per tick leaves 150, then 50, then 0; cover goes down by 50 at a time and needs
// five ticks.
INSTANTIATE_TEST_SUITE_P(PaintManager, PaintBatch,
    ::testing::Values(BatchCase { DRAWTYPE_COPY, { 150, 50, 0 } }, BatchCase { DRAWTYPE_CLEAR, { 150, 50, 0 } },
        BatchCase { DRAWTYPE_COVER, { 200, 150, 100, 50, 0 } }),
    [](const auto& info) { return std::to_string(int(info.param.kind)); });

TEST_F(PaintTest, CleanUp_ComesOnlyOnTheTickThatFindsTheQueueEmpty)
{
    writePicture("range.png", 8, 8, filled(kRed));
    setUpStroke(8, 8, kBlank, kRed, DRAWTYPE_COPY, 2);
    manager_->addDrawImage(sprite_, "canvas.png", "paint.png", "range.png", DRAWTYPE_COPY, 2, false);
    // These references keep the objects alive after the manager drops them, so that the counts can
    // still be read, and each adds one to its object's count.
    RefPtr<Image> paint = manager_->getDrawImage();
    RefPtr<Image> range = manager_->getRangeImage();
    RefPtr<engine::Sprite> sprite = sprite_;
    Image* kept = canvas();
    manager_->onBeganTouch({ 4, 4 });
    // One press and 149 moves make 150 rectangles: 100 go in the first tick, 50 in the second. The
    // second empties the queue but does not clean up, as it did not find the queue empty.
    for (int index = 0; index < 149; ++index) {
        manager_->onMovedTouch({ 4, 4 }, true);
    }
    manager_->onEndTouch();
    for (std::size_t left : { 50u, 0u }) {
        ticks(1);
        EXPECT_EQ(manager_->getRectQueue().size(), left);
        EXPECT_EQ(manager_->getDrawImage(), paint.get());
        EXPECT_EQ(paint->getReferenceCount(), 2u) << "the draw cache still holds it";
        EXPECT_EQ(sprite->getReferenceCount(), 3u) << "the scene, this test and the manager";
    }
    ticks(1);
    EXPECT_EQ(manager_->getDrawImage(), nullptr);
    EXPECT_EQ(manager_->getRangeImage(), nullptr);
    // Only this test's reference is left, so the manager's caches for paint and range pictures
    // have let go as well.
    EXPECT_EQ(paint->getReferenceCount(), 1u);
    EXPECT_EQ(range->getReferenceCount(), 1u);
    EXPECT_EQ(sprite->getReferenceCount(), 2u) << "the draw sprite is let go";
    EXPECT_EQ(manager_->getInitImageIcon("canvas.png"), kept);
    EXPECT_EQ(pixel(kept, 4, 4), kRed) << "the canvas keeps its paint";
}

TEST_F(PaintTest, PointsAfterTheCleanUp_PaintNothingAndReadNoReleasedPicture)
{
    writePicture("range.png", 8, 8, filled(kRed));
    setUpStroke(8, 8, kBlank, kRed, DRAWTYPE_COPY, 2);
    manager_->addDrawImage(sprite_, "canvas.png", "paint.png", "range.png", DRAWTYPE_COPY, 2, false);
    manager_->onBeganTouch({ 2, 2 });
    manager_->onEndTouch();
    ticks(2);
    ASSERT_EQ(manager_->getDrawImage(), nullptr);

    manager_->onBeganTouch({ 6, 6 });
    manager_->onMovedTouch({ 6, 6 }, true);
    EXPECT_TRUE(manager_->getRectQueue().empty()) << "no stroke is set up";
    // Called directly, past the touch handlers that have just queued nothing, so the ticks below
    // must cope with having no paint picture.
    manager_->decodePointVector({ 6, 6 });
    ticks(2);
    EXPECT_EQ(pixel(canvas(), 6, 8 - 6), kBlank);
    EXPECT_EQ(pixel(canvas(), 2, 8 - 2), kRed);
}

TEST_F(PaintTest, NewStrokeWhileDraining_PaintsTheLeftoversWithItsOwnPictureAndRadius)
{
    setUpStroke(20, 20, kBlank, kRed, DRAWTYPE_COPY, 2);
    writePicture("blue.png", 20, 20, filled(kBlue));
    manager_->onBeganTouch({ 5, 5 });
    // With the press this makes exactly 100 rectangles at (5, 5), one full batch, so the 50 at
    // (15, 15) are left for the next stroke.
    for (int index = 0; index < 99; ++index) {
        manager_->onMovedTouch({ 5, 5 }, true);
    }
    for (int index = 0; index < 50; ++index) {
        manager_->onMovedTouch({ 15, 15 }, true);
    }
    manager_->onEndTouch();
    ticks(1);
    EXPECT_EQ(pixel(canvas(), 5, 20 - 5), kRed);
    EXPECT_EQ(pixel(canvas(), 15, 20 - 15), kBlank);

    manager_->addDrawImage(sprite_, "canvas.png", "blue.png", "", DRAWTYPE_COPY, 4, false);
    manager_->onBeganTouch({ 5, 15 });
    ticks(1);
    EXPECT_EQ(pixel(canvas(), 15, 20 - 15), kBlue);
    // Radius 2 around (15, 15) queued a square from 13 to 17. Its corner is 2 across and 2 up, 8
    // in squares: outside the old radius, squared 4, but inside the new one, squared 16.
    EXPECT_EQ(pixel(canvas(), 17, 20 - 17), kBlue) << "the old 5 x 5 rectangle's corner lies inside radius 4";
    EXPECT_EQ(pixel(canvas(), 5, 20 - 15), kBlue);

    // The queue is empty at this tick, yet nothing is released, because the clean-up needs
    // onEndTouch as well.
    ticks(1);
    EXPECT_NE(manager_->getDrawImage(), nullptr) << "the new stroke has not ended";
    manager_->onEndTouch();
    ticks(1);
    EXPECT_EQ(manager_->getDrawImage(), nullptr);
}

TEST_F(PaintTest, LeavingTheRoom_DropsTheQueuedStrokeBeforeTheReset)
{
    setUpStroke(40, 40, kBlank, kRed, DRAWTYPE_COPY, 3, true);
    RefPtr<engine::Sprite> sprite = sprite_;
    manager_->onBeganTouch({ 0, 20 });
    // A press and four crossings, each a circle and 39 bands, make 161 rectangles, so 61 are left
    // after the first tick.
    for (float x : { 39.0f, 0.0f, 39.0f, 0.0f }) {
        manager_->onMovedTouch({ x, 20 }, true);
    }
    ticks(1);
    ASSERT_FALSE(manager_->getRectQueue().empty()) << "the stroke is still draining";

    // What a room does as it leaves: cancel, then reset its layer; then its layers go.
    manager_->cancelDrawImage();
    sprite_->setTexture("canvas.png");
    manager_->clearDrawImage("canvas.png");
    engine::Texture* reset = sprite->getTexture();
    sprite->removeFromParent();
    // Had the queue survived the cancel, these ticks would paint leftovers onto the canvas just
    // reset and refresh the sprite from it.
    ticks(3);
    EXPECT_TRUE(manager_->getRectQueue().empty());
    EXPECT_EQ(manager_->getDrawImage(), nullptr);
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 40; ++column) {
            ASSERT_EQ(pixel(canvas(), column, row), kBlank) << column << ", " << row;
        }
    }
    EXPECT_EQ(sprite->getTexture(), reset);
}

TEST_F(PaintTest, DrawSprite_IsHeldWhileItsRoomIsTornDownMidStroke)
{
    setUpStroke(20, 20, kBlank, kRed, DRAWTYPE_COPY, 2);
    RefPtr<engine::Sprite> sprite = sprite_;
    frames(1);
    EXPECT_EQ(sprite->getReferenceCount(), 3u) << "the scene, this test and the manager";
    // The scene's reference goes, and the manager's own is what keeps the draw sprite valid for
    // the rectangles queued below, even for a caller that holds none.
    sprite->removeFromParent();
    EXPECT_EQ(sprite->getReferenceCount(), 2u);
    manager_->onBeganTouch({ 5, 5 });
    manager_->onEndTouch();
    ticks(1);
    EXPECT_NE(sprite->getTexture(), nullptr) << "the leftover is painted onto the live sprite";
    ticks(1);
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
}

TEST_F(PaintTest, NewScene_GetsANewManagerWithEmptyCaches)
{
    setUpStroke(8, 8, kBlank, kRed, DRAWTYPE_COPY, 2);
    manager_->onBeganTouch({ 4, 4 });
    ticks(1);
    EXPECT_EQ(manager_->getParent(), scene_);
    EXPECT_EQ(manager_->getLocalZOrder(), 1000);
    EXPECT_EQ(DrawImageManager::getInstance(), manager_);

    engine::Scene* next = enterNewScene();
    // manager_ belongs to the old scene and is not used again below; getInstance now answers with
    // a manager for the new one.
    DrawImageManager* fresh = DrawImageManager::getInstance();
    EXPECT_EQ(fresh->getParent(), next);
    EXPECT_EQ(fresh->getInitImage(), nullptr);
    EXPECT_EQ(pixel(fresh->getInitImageIcon("canvas.png"), 4, 4), kBlank) << "canvases are not carried over";
    fresh->addDrawImage(nullptr, "canvas.png", "paint.png", "", DRAWTYPE_COPY, 2, false);
    fresh->onBeganTouch({ 4, 4 });
    ticks(1);
    EXPECT_EQ(pixel(fresh->getInitImage(), 4, 4), kRed) << "and it ticks in its scene";
}

} // namespace
