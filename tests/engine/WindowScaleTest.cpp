#include "engine/render/WindowScale.h"

#include "TestTextures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/draw/DrawTree.h"
#include "engine/draw/RenderTexture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using namespace engine;

// A picture as a file gives it: only those are kept at the window's scale, since their pixels never change.
RefPtr<Texture> pictureOf(std::vector<uint8_t> rgba, int width, int height)
{
    RefPtr<Image> image = Image::create();
    image->initWithRawData(std::move(rgba), width, height);
    return Texture::createWithImage(*image, "picture.png");
}

// One row of grey, opaque pixels; channel values are what a premultiplied copy holds too.
RefPtr<Texture> greyRow(const std::vector<uint8_t>& values)
{
    std::vector<uint8_t> rgba;
    for (const uint8_t value : values) {
        rgba.insert(rgba.end(), { value, value, value, 255 });
    }
    return pictureOf(std::move(rgba), int(values.size()), 1);
}

struct CopyCase {
    std::string name;
    std::vector<uint8_t> row;
    PixelBox rect;
    double scale;
    std::vector<uint8_t> expected;
};

void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class ScaledCopy : public ::testing::TestWithParam<CopyCase> {
protected:
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

TEST_P(ScaledCopy, SamplesItsRectangleBilinear_ReadingItsOwnEdgePixelsBeyondItsEdges)
{
    const CopyCase& c = GetParam();
    RefPtr<Texture> texture = greyRow(c.row);
    const Texture* copy = texture->getScaledCopy(c.rect, c.scale, 1).texture;
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getPixelsWide(), int(c.expected.size()));
    ASSERT_EQ(copy->getPixelsHigh(), 1);
    for (std::size_t x = 0; x < c.expected.size(); ++x) {
        EXPECT_EQ(copy->getPixels()[x] & 0xff, c.expected[x]) << "column " << x;
        EXPECT_EQ(copy->getPixels()[x] >> 24, 255u) << "column " << x;
    }
    EXPECT_EQ(texture->getScaledCopy(c.rect, c.scale, 1).texture, copy) << "kept, not made again";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledCopy,
    ::testing::Values(CopyCase { "Doubled", { 0, 200 }, { 0, 0, 2, 1 }, 2, { 0, 50, 150, 200 } },
        CopyCase { "FrameOfAStripDoesNotBleed", { 0, 200, 0 }, { 1, 0, 2, 1 }, 2, { 200, 200 } },
        CopyCase { "Halved", { 0, 0, 200, 200 }, { 0, 0, 4, 1 }, 0.5, { 0, 200 } }),
    [](const auto& info) { return info.param.name; });

struct PlaceCase {
    std::string name;
    float scale;
    Vec2 position;
    /// Drawn from the kept copy; otherwise resampled.
    bool fromCopy;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class WindowScale : public ::testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override { setWindowScales({ 2, 1.40625, 0.75 }); }
    void TearDown() override
    {
        setWindowScales({});
        AutoreleasePool::getInstance().drain();
    }
};

// At the window's scale a picture is its copy at that scale put on the nearest whole pixels: the same pixels in a
// frame buffer as in a plain target, and a blit in both. At any other scale it is resampled where it lies.
TEST_P(WindowScale, PictureIsBlittedFromItsScaledCopy_OnlyAtTheWindowsScale)
{
    const PlaceCase& c = GetParam();
    constexpr int kWidth = 40, kHeight = 32;
    std::vector<uint8_t> rgba;
    for (int index = 0; index < 6 * 5; ++index) {
        rgba.insert(rgba.end(), { uint8_t(index * 8), uint8_t(255 - index * 8), uint8_t(index * 3), 255 });
    }
    RefPtr<Texture> texture = pictureOf(std::move(rgba), 6, 5);
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({ 0, 0 });
    sprite->setScale(c.scale);
    sprite->setPosition(c.position);

    FrameBuffer frame(kWidth, kHeight);
    Renderer renderer(frame);
    drawTree(renderer, *sprite);
    renderer.finish();
    EXPECT_EQ(renderer.getStats().blits, c.fromCopy ? 1u : 0u);
    EXPECT_EQ(renderer.getStats().transformed, c.fromCopy ? 0u : 1u);
    if (!c.fromCopy) {
        return;
    }
    FrameBuffer plain(kWidth, kHeight);
    drawTree(Renderer(plain.getPixmanImage()), *sprite);
    const Texture* copy = texture->getScaledCopy({ 0, 0, 6, 5 }, c.scale, c.scale).texture;
    ASSERT_NE(copy, nullptr);
    const int left = int(std::lround(c.position.x));
    const int top = int(std::lround(kHeight - c.position.y - 5 * c.scale));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside
                = x >= left && x < left + copy->getPixelsWide() && y >= top && y < top + copy->getPixelsHigh();
            const uint32_t expected = inside
                ? copy->getPixels()[std::size_t(y - top) * std::size_t(copy->getPixelsWide()) + (x - left)]
                : 0;
            ASSERT_EQ(frame.getPixels()[y * kWidth + x], expected) << x << "," << y;
            ASSERT_EQ(plain.getPixels()[y * kWidth + x], expected) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowScale,
    ::testing::Values(PlaceCase { "TwiceOnWholePixels", 2, { 3, 4 }, true },
        PlaceCase { "TwiceBetweenPixels", 2, { 3.3f, 4.6f }, true },
        PlaceCase { "FittedToAPhone", 1.40625f, { 7.5f, 2.25f }, true },
        PlaceCase { "FittedSmaller", 0.75f, { 1.2f, 9.7f }, true },
        PlaceCase { "GameScaledTooIsResampled", 2.4f, { 3, 4 }, false }),
    [](const auto& info) { return info.param.name; });

class WindowScaleBudget : public ::testing::TestWithParam<float> {
protected:
    static constexpr int kWidth = 48, kHeight = 40;

    void SetUp() override { setWindowScales({ 2, 1.40625, 0.75 }); }
    void TearDown() override
    {
        setWindowScales({});
        AutoreleasePool::getInstance().drain();
    }

    // Two new pictures at the window's scale, together more than half the window.
    static RefPtr<Node> twoNewPictures(float scale)
    {
        RefPtr<Node> root = Node::create();
        for (int picture = 0; picture < 2; ++picture) {
            std::vector<uint8_t> rgba;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 60; ++x) {
                    const bool margin = x < 3 || y < 3 || x >= 57 || y >= 45;
                    rgba.insert(rgba.end(),
                        { uint8_t(x * 9 + picture * 40), uint8_t(y * 11), uint8_t(x * y),
                            uint8_t(margin ? 0 : 120 + x + y) });
                }
            }
            RefPtr<Sprite> sprite = Sprite::createWithTexture(pictureOf(std::move(rgba), 60, 48));
            sprite->setAnchorPoint({ 0, 0 });
            sprite->setScale(scale);
            sprite->setPosition(-2.3f + 17.6f * picture, 3.7f - 5.2f * picture);
            sprite->setOpacity(picture == 0 ? 255 : 200);
            root->addChild(sprite);
        }
        return root;
    }

    static RenderStats draw(FrameBuffer& frame, Node& root)
    {
        Renderer renderer(frame);
        renderer.clear({ 30, 60, 90, 255 });
        drawTree(renderer, root);
        renderer.finish();
        return renderer.getStats();
    }
};

// A pass makes only so many new copies; a picture beyond them is resampled from its texture as its copy samples it,
// so it looks exactly as it will from its copy in the next frame (no shift, no other rounding), transparent margin,
// fraction of a pixel and opacity included.
TEST_P(WindowScaleBudget, PictureWaitingForItsCopy_ShowsTheSamePixelsAsFromItsCopy)
{
    RefPtr<Node> root = twoNewPictures(GetParam());
    FrameBuffer first(kWidth, kHeight), second(kWidth, kHeight);
    const RenderStats waiting = draw(first, *root);
    EXPECT_EQ(waiting.blits, 1u) << "one copy made, which uses up the pass's allowance";
    EXPECT_EQ(waiting.transformed, 1u) << "the other picture waits for its copy";
    const RenderStats copied = draw(second, *root);
    EXPECT_EQ(copied.blits, 2u);
    EXPECT_TRUE(std::equal(first.getPixels(), first.getPixels() + kWidth * kHeight, second.getPixels()));
}

// A room built behind its loading picture is drawn whole once in a frame that may be long: that frame makes every
// copy, and the allowance is back for the frame after it.
TEST_P(WindowScaleBudget, FrameAllowedEveryCopy_MakesThemAll_AndOnlyThatFrameDoes)
{
    FrameBuffer frame(kWidth, kHeight);
    allowEveryCopyNextFrame();
    RefPtr<Node> built = twoNewPictures(GetParam());
    EXPECT_EQ(draw(frame, *built).blits, 2u);
    RefPtr<Node> later = twoNewPictures(GetParam());
    EXPECT_EQ(draw(frame, *later).blits, 1u);
}

// The benches' reference draws as plain pixman does: no copy is made or used, every picture is resampled.
TEST_P(WindowScaleBudget, PixmanAloneRenderer_ResamplesEveryPicture)
{
    RefPtr<Node> root = twoNewPictures(GetParam());
    FrameBuffer frame(kWidth, kHeight);
    Renderer renderer(frame.getPixmanImage(), Renderer::KeptPictures::Ignored, Renderer::Drawing::PixmanAlone);
    drawTree(renderer, *root);
    renderer.finish();
    EXPECT_EQ(renderer.getStats().blits, 0u);
    EXPECT_EQ(renderer.getStats().transformed, 2u);
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowScaleBudget, ::testing::Values(2.0f, 1.40625f, 0.75f),
    [](const auto& info) { return std::to_string(int(info.param * 1000)); });

Color4B centreOf(const FrameBuffer& frame)
{
    const uint32_t word = frame.getPixels()[(frame.getHeight() / 2) * frame.getWidth() + frame.getWidth() / 2];
    return { uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word), uint8_t(word >> 24) };
}

// A render texture's pixels change: it is never kept at the window's scale, and shows what was drawn into it last.
TEST(WindowScaleCopies, RenderTextureShownAtTheWindowsScale_ShowsWhatWasDrawnIntoItLast)
{
    setWindowScales({ 2 });
    RefPtr<RenderTexture> target = RenderTexture::create(4, 4);
    Sprite* shown = target->getSprite();
    shown->setScale(2);
    shown->setPosition(8, 8);
    FrameBuffer frame(16, 16);
    for (const Color4B colour : { Color4B { 255, 0, 0, 255 }, Color4B { 0, 0, 255, 255 } }) {
        target->beginWithClear(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1);
        target->end();
        drawTree(Renderer(frame), *shown);
        EXPECT_EQ(centreOf(frame), colour);
    }
    setWindowScales({});
    AutoreleasePool::getInstance().drain();
}

} // namespace
