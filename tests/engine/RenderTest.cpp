/*
 * Renders small scenes into in-memory frame buffers and checks them pixel by pixel, with the
 * renderer's own counters showing which drawing path ran. Tests either hand a node tree to
 * drawTree or call drawTexture directly, and read the frame once drawing is done. World y runs
 * upwards while frame and texture rows run from the top, so a picture of height h at world y
 * starts at row frameHeight - y - h. Raw pixel words hold alpha, red, green and blue from the top
 * byte down; expected values are worked out by hand or by independent geometry.
 */
#include "TestTextures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace engine;

// Straight RGBA pixel of a frame buffer at column x of row y (rows from the top).
Color4B pixelAt(const FrameBuffer& frame, int x, int y)
{
    // The local reference keeps the image alive while p points into its bytes; the colour is
    // returned by value, so nothing dangles. In a frame 4 wide, pixel (1, 1) starts at byte (1 * 4
    // + 1) * 4 = 20.
    RefPtr<Image> image = frame.createImage();
    const uint8_t* p = image->getData() + (std::size_t(y) * frame.getWidth() + x) * 4;
    return { p[0], p[1], p[2], p[3] };
}

// A picture whose every pixel differs, opaque, so a blit can be checked word for word and orientation shows.
RefPtr<Texture> numberedTexture(int width, int height, uint8_t alpha = 255)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red encodes the column and green the row: pixel (3, 2) becomes 48, 32, 105. The
            // casts wrap at 256, so pixels stay distinct only up to 16 columns and 16 rows.
            rgba.insert(rgba.end(), { uint8_t(x * 16), uint8_t(y * 16), uint8_t(100 + x + y), alpha });
        }
    }
    return textureOf(std::move(rgba), width, height);
}

// Drains the autorelease pool after each test so that pooled objects do not live on into the next
// one. TearDown runs after the test body has returned, when its local references are already gone.
class RenderFixture : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

TEST_F(RenderFixture, WholePixelTranslationIsExactBlit_WithPictureTopRowAtTop)
{
    FrameBuffer frame(20, 16);
    RefPtr<Texture> texture = numberedTexture(4, 3);
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({ 0, 0 });
    sprite->setPosition(5, 2); // bottom-left corner at world (5, 2): frame rows 11..13, columns 5..8
    Renderer renderer(frame);
    drawTree(renderer, *sprite);
    EXPECT_EQ(renderer.getStats().blits, 1u);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Row 11 comes from 16 - 2 - 3. Texture row 0 is compared with the topmost covered
            // frame row, so an upside-down blit fails here even though it covers the same pixels.
            EXPECT_EQ(frame.getPixels()[(11 + y) * 20 + 5 + x], texture->getPixels()[y * 4 + x]) << x << "," << y;
        }
    }
    // The neighbours just above, below and to the right of the picture must keep the zero of a new
    // frame; a blit one row or column too large would overwrite them.
    EXPECT_EQ(frame.getPixels()[10 * 20 + 5], 0u);
    EXPECT_EQ(frame.getPixels()[14 * 20 + 5], 0u);
    EXPECT_EQ(frame.getPixels()[11 * 20 + 9], 0u);
}

// Checks which path is chosen, not the pixels. A 5x3 picture anchored at its centre has its corner
// at position minus (2.5, 1.5), so (10.5, 8.5) puts the corner on whole pixel (8, 7), while x =
// 10.0 leaves it at 7.5.
TEST_F(RenderFixture, DrawPathFollowsTransform_WhenTranslationScaleOrMirrorChange)
{
    struct Case {
        const char* what;
        Vec2 position;
        float rotation;
        float scale;
        bool flippedX;
        unsigned blits, transformed;
    };
    const Case cases[] = {
        { "anchor centre, odd size, whole position", { 10.5f, 8.5f }, 0, 1, false, 1, 0 },
        { "half pixel", { 10.0f, 8.5f }, 0, 1, false, 0, 1 },
        { "float noise on a whole pixel", { 10.5f + 2e-5f, 8.5f }, 0, 1, false, 1, 0 },
        { "rotated", { 10.5f, 8.5f }, 15, 1, false, 0, 1 },
        { "scaled", { 10.5f, 8.5f }, 0, 1.5f, false, 0, 1 },
        { "mirrored", { 10.5f, 8.5f }, 0, 1, true, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameBuffer frame(24, 20);
        RefPtr<Sprite> sprite = Sprite::createWithTexture(numberedTexture(5, 3));
        sprite->setPosition(c.position);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        sprite->setFlippedX(c.flippedX);
        // A new renderer for each case starts the counters afresh, so the expected numbers are
        // those of this one draw.
        Renderer renderer(frame);
        drawTree(renderer, *sprite);
        EXPECT_EQ(renderer.getStats().blits, c.blits);
        EXPECT_EQ(renderer.getStats().transformed, c.transformed);
    }
}

TEST_F(RenderFixture, OpaqueBlitCoversOnlyItsOwnPixels_WhenFloatNoiseLeavesItJustOffWholePixels)
{
    // Copied rather than blended, an opaque picture must not reach one pixel past its edge: that pixel would read
    // outside the picture and turn transparent.
    for (const float noise : { 2e-5f, -2e-5f }) {
        SCOPED_TRACE(noise);
        FrameBuffer frame(12, 10);
        RefPtr<Sprite> sprite = Sprite::createWithTexture(solidTexture(4, 3, { 255, 0, 0, 255 }));
        sprite->setAnchorPoint({ 0, 0 });
        sprite->setPosition(4 + noise, 3 + noise);
        Renderer renderer(frame);
        renderer.clear({ 0, 0, 255, 255 });
        drawTree(renderer, *sprite);
        EXPECT_EQ(renderer.getStats().blits, 1u);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= 4 && x < 8 && y >= 4 && y < 7; // rows from the top: world y 3..5
                // Opaque red inside and the cleared opaque blue outside. Testing the whole frame
                // catches both a picture shifted by a pixel and a transparent word copied just
                // past its edge.
                EXPECT_EQ(frame.getPixels()[y * 12 + x], inside ? 0xffff0000u : 0xff0000ffu) << x << "," << y;
            }
        }
    }
}

// Mirroring leaves the plain blit path, yet on whole pixels the sampled result must still equal
// the texture word for word, with no blending between neighbours.
TEST_F(RenderFixture, FlippedSpriteMirrorsPixelsExactly_WhenOnWholePixels)
{
    FrameBuffer frame(8, 8);
    RefPtr<Texture> texture = numberedTexture(4, 3);
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({ 0, 0 });
    sprite->setPosition(1, 1);
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    drawTree(Renderer(frame), *sprite);
    // Frame rows 4..6, columns 1..4; both flips turn the picture half round.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Both indices count backwards: the top-left covered pixel, row 4 column 1, must hold
            // the texture's last pixel, row 2 column 3.
            EXPECT_EQ(frame.getPixels()[(4 + y) * 8 + 1 + x], texture->getPixels()[(2 - y) * 4 + (3 - x)]);
        }
    }
}

TEST_F(RenderFixture, TintDarkensOnlyThePicture_WhenDrawnOverAnotherColour)
{
    FrameBuffer frame(4, 4);
    Renderer renderer(frame);
    renderer.clear({ 0, 0, 255, 255 });
    RefPtr<Sprite> sprite = Sprite::createWithTexture(solidTexture(4, 4, { 255, 255, 255, 128 }));
    sprite->setAnchorPoint({ 0, 0 });
    sprite->setColor({ 255, 0, 0 });
    drawTree(renderer, *sprite);
    // White at half alpha tinted red over blue: the blue beneath keeps half its strength whatever the tint.
    const Color4B pixel = pixelAt(frame, 1, 1);
    // Red is 255 * 128 / 255 = 128 and blue keeps 255 * 127 / 255 = 127. Green is 0 because the
    // tint removes it from the picture and the background has none. The tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(pixel.r, 128, 1);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_NEAR(pixel.b, 127, 1);
    EXPECT_EQ(pixel.a, 255);
}

TEST_F(RenderFixture, OpacityAndBlendCombine_AsPremultipliedCompositing)
{
    struct Case {
        const char* what;
        BlendMode blend;
        uint8_t opacity;
        Color3B tint;
        Color4B expected; // over opaque (100, 100, 100)
    };
    // Half opacity over grey gives red 200 * 128/255 + 100 * 127/255, about 150. Additive keeps
    // the full background: 200 + 100 saturates at 255, and at half opacity it is 100 + 100 = 200.
    // The half-red tint scales the added part once more, to about 50, giving 150.
    const Case cases[] = {
        { "over, opaque", BlendMode::Normal, 255, Color3B::white(), { 200, 40, 0, 255 } },
        { "over, half", BlendMode::Normal, 128, Color3B::white(), { 150, 70, 50, 255 } },
        { "add saturates", BlendMode::Additive, 255, Color3B::white(), { 255, 140, 100, 255 } },
        { "add, half", BlendMode::Additive, 128, Color3B::white(), { 200, 120, 100, 255 } },
        { "add, tinted half", BlendMode::Additive, 128, { 128, 255, 255 }, { 150, 120, 100, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameBuffer frame(3, 3);
        Renderer renderer(frame);
        renderer.clear({ 100, 100, 100, 255 });
        // The temporary texture reference lives until the end of this statement, so the texture
        // outlasts the draw call. The identity transform maps the 3x3 rectangle straight onto the
        // whole frame.
        renderer.drawTexture(*solidTexture(3, 3, { 200, 40, 0, 255 }), Rect(0, 0, 3, 3), AffineTransform::identity(),
            { c.opacity, c.tint, c.blend });
        const Color4B pixel = pixelAt(frame, 1, 1);
        EXPECT_NEAR(pixel.r, c.expected.r, 1);
        EXPECT_NEAR(pixel.g, c.expected.g, 1);
        EXPECT_NEAR(pixel.b, c.expected.b, 1);
        EXPECT_EQ(pixel.a, c.expected.a);
    }
}

TEST_F(RenderFixture, NothingIsDrawn_WhenInvisibleOrTransparentOrOffTarget)
{
    FrameBuffer frame(10, 10);
    RefPtr<Node> root = Node::create();
    RefPtr<Texture> texture = solidTexture(4, 4, { 255, 255, 255, 255 });
    Sprite* hidden = Sprite::createWithTexture(texture);
    hidden->setPosition(5, 5);
    hidden->setVisible(false);
    Sprite* clear = Sprite::createWithTexture(texture);
    clear->setPosition(5, 5);
    clear->setOpacity(0);
    Sprite* away = Sprite::createWithTexture(texture);
    away->setPosition(-50, 5);
    root->addChild(hidden);
    root->addChild(clear);
    root->addChild(away);
    Renderer renderer(frame);
    drawTree(renderer, *root);
    // The two counted are the fully transparent sprite and the one at x = -50, whose 4 pixels of
    // width end at -48, left of the frame.
    EXPECT_EQ(renderer.getStats().skipped, 2u); // the hidden one is not even visited
    // The texture is opaque white, so a single drawn pixel would leave a nonzero word among the 10
    // * 10 checked.
    EXPECT_TRUE(std::all_of(frame.getPixels(), frame.getPixels() + 100, [](uint32_t word) { return word == 0; }));
}

TEST_F(RenderFixture, ClipRectsNestAndPop_WhenPushedInWorldSpace)
{
    FrameBuffer frame(10, 10);
    Renderer renderer(frame);
    RefPtr<Texture> white = solidTexture(10, 10, { 255, 255, 255, 255 });
    // Paints white over the whole frame, so the clip rectangle alone decides which pixels change.
    const auto paint = [&] { renderer.drawTexture(*white, Rect(0, 0, 10, 10), AffineTransform::identity(), {}); };
    renderer.pushClipRect(Rect(2, 1, 6, 3)); // world x 2..8, y 1..4: frame rows 6..8
    renderer.pushClipRect(Rect(5, 0, 10, 10)); // narrows to columns 5..7
    // Rectangles are x, y, width, height. Intersecting x 2..8 with 5..15 and y 1..4 with 0..10
    // leaves x 5..8 and y 1..4, that is (5, 1, 3, 3). Replacing the outer clip instead of
    // narrowing it would fail here.
    EXPECT_EQ(renderer.getClipRect(), Rect(5, 1, 3, 3));
    paint();
    renderer.popClipRect();
    renderer.popClipRect();
    // Each push needs its own pop; after both, the clip is the full frame again.
    EXPECT_EQ(renderer.getClipRect(), Rect(0, 0, 10, 10));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 5 && x < 8 && y >= 6 && y < 9;
            EXPECT_EQ(frame.getPixels()[y * 10 + x], inside ? 0xffffffffu : 0u) << x << "," << y;
        }
    }
}

TEST_F(RenderFixture, FrameHoldsOnlyTheFrameRectangle_WhenSpriteShowsPartOfTexture)
{
    // Green inside the frame, red around it: any red in the result is bleeding from the neighbours.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inFrame = x >= 2 && x < 5 && y >= 1 && y < 3;
            rgba.insert(rgba.end(), { uint8_t(inFrame ? 0 : 255), uint8_t(inFrame ? 255 : 0), 0, 255 });
        }
    }
    // The rectangle counts rows from the top, like the bytes above: it takes columns 2..4 and rows
    // 1..2, exactly the green block. Measured from the bottom it would pick up red rows.
    RefPtr<SpriteFrame> part = SpriteFrame::createWithTexture(textureOf(std::move(rgba), 6, 6), Rect(2, 1, 3, 2));
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(part);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
    // Scaling by 1.7 at a fractional position forces sampling between texture pixels, where the
    // red neighbours could be mixed in. The angles cover upright, quarter-turned and oblique
    // edges.
    for (float rotation : { 0.0f, 90.0f, 33.0f }) {
        SCOPED_TRACE(rotation);
        FrameBuffer frame(12, 12);
        sprite->setPosition(6.3f, 6.1f);
        sprite->setRotation(rotation);
        sprite->setScale(1.7f);
        drawTree(Renderer(frame), *sprite);
        unsigned covered = 0;
        for (int i = 0; i < 144; ++i) {
            const uint32_t word = frame.getPixels()[i];
            EXPECT_EQ((word >> 16) & 0xff, 0u) << "pixel " << i;
            covered += (word >> 24) != 0;
        }
        // Untouched pixels have no red either, so an empty frame would pass the check above. The
        // scaled quad covers about 5.1 * 3.4 = 17 pixels, which makes 6 a loose lower bound.
        EXPECT_GE(covered, 6u);
    }
}

TEST_F(RenderFixture, StretchedOpaquePictureFillsItsQuadSolid_AndLeavesEveryPixelOutsideAlone)
{
    // As with a GL texture clamped to its edge: the quad's pixels are the picture's edge colours right up to its
    // edge, never a fade towards transparent over half a (here very large) picture pixel, and nothing spills out.
    constexpr int kWide = 128, kHigh = 96;
    RefPtr<Texture> white = solidTexture(1, 1, { 255, 255, 255, 255 });
    // Top-left red, top-right green, bottom-left blue, bottom-right yellow.
    RefPtr<Texture> four = textureOf({ 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255 }, 2, 2);
    const float turn = 30 * 3.14159265f / 180;
    struct Case {
        const char* what;
        const Texture* texture;
        // Takes picture pixels, y up, to world units. The first two numbers are where one step
        // along x leads, the next two one step along y, the last two the origin; the mirrored case
        // therefore starts at 110.6 and runs left to 10.6.
        AffineTransform quadToWorld;
        /// Target pixels per picture pixel along the picture's rows and columns.
        float scaleX, scaleY;
    };
    const Case cases[] = {
        { "1x1 to 100x60 on whole pixels", white.get(), { 100, 0, 0, 60, 10, 20 }, 100, 60 },
        { "1x1 to 100x60 off whole pixels", white.get(), { 100, 0, 0, 60, 10.3f, 20.7f }, 100, 60 },
        { "1x1 mirrored", white.get(), { -100, 0, 0, 60, 110.6f, 20.2f }, 100, 60 },
        { "2x2 to 100x60", four.get(), { 50, 0, 0, 30, 10.3f, 20.7f }, 50, 30 },
        { "1x1 turned", white.get(),
            { 60 * std::cos(turn), 60 * std::sin(turn), -40 * std::sin(turn), 40 * std::cos(turn), 60.2f, 20.4f }, 60,
            40 },
        { "2x2 turned", four.get(),
            { 30 * std::cos(turn), 30 * std::sin(turn), -20 * std::sin(turn), 20 * std::cos(turn), 60.2f, 20.4f }, 30,
            20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int side = c.texture->getPixelsWide();
        FrameBuffer frame(kWide, kHigh);
        {
            Renderer renderer(frame);
            renderer.drawTexture(*c.texture, Rect(0, 0, float(side), float(side)), c.quadToWorld, {});
        }
        const AffineTransform worldToQuad = c.quadToWorld.inverse();
        int inside = 0;
        for (int y = 0; y < kHigh; ++y) {
            for (int x = 0; x < kWide; ++x) {
                // The pixel's centre in picture pixels, y up; centres a hair off the quad's edge may go either way.
                const Vec2 at = worldToQuad.apply(Vec2(x + 0.5f, kHigh - y - 0.5f));
                // Signed distance to the nearest quad edge, in target pixels and negative outside.
                // With side 2 and scaleX 50, a centre at x = 0.1 lies 5 target pixels in from the
                // left edge.
                const float fromEdge
                    = std::min(std::min(at.x, side - at.x) * c.scaleX, std::min(at.y, side - at.y) * c.scaleY);
                if (std::abs(fromEdge) < 0.01f) {
                    continue;
                }
                const uint32_t word = frame.getPixels()[y * kWide + x];
                if (fromEdge < 0) {
                    // A fatal assertion ends the test at the first wrong pixel, instead of
                    // reporting up to 128 * 96 of them.
                    ASSERT_EQ(word, 0u) << "outside at " << x << "," << y;
                    continue;
                }
                ++inside;
                ASSERT_EQ(word >> 24, 0xffu) << "see-through at " << x << "," << y;
                // Within half a picture pixel of a corner, only that corner's colour is sampled.
                const float u = at.x, v = side - at.y;
                const auto nearEdge = [side](float value) { return value < 0.5f || value > side - 0.5f; };
                if (nearEdge(u) && nearEdge(v)) {
                    ASSERT_EQ(word, c.texture->getPixels()[int(v) * side + int(u)]) << "at " << x << "," << y;
                }
            }
        }
        const float area = c.scaleX * c.scaleY * float(side * side);
        // The count comes from geometry, not from drawn pixels, so it shows that the loop really
        // examined the whole quad. For the 2x2 picture the area is 50 * 30 * 4 = 6000, with 2
        // percent, or 120, allowed for edge pixels.
        EXPECT_NEAR(inside, area, area / 50) << "pixels inside the quad";
    }
}

TEST_F(RenderFixture, SameTreeGivesSamePixels_WhenRenderedTwice)
{
    // Builds frame, textures, tree and renderer anew on each call, so a result that depended on
    // object addresses or leftover memory could differ between the two runs.
    const auto draw = [] {
        auto frame = std::make_unique<FrameBuffer>(40, 40);
        RefPtr<Node> root = Node::create();
        for (int i = 0; i < 5; ++i) {
            Sprite* sprite = Sprite::createWithTexture(numberedTexture(9, 7, uint8_t(60 + i * 40)));
            sprite->setPosition(8.3f + i * 5.1f, 20.7f - i);
            sprite->setRotation(i * 33.0f);
            sprite->setScale(0.7f + i * 0.3f);
            sprite->setOpacity(uint8_t(255 - i * 30));
            // The second argument falls from 5 to 1 as sprites are added, opposing the order of
            // insertion. The sprites overlap and are translucent, so a change in drawing order
            // would change the pixels.
            root->addChild(sprite, 5 - i);
        }
        drawTree(Renderer(*frame), *root);
        // Copies all 40 * 40 words out, because the frame is destroyed when the lambda returns.
        return std::vector<uint32_t>(frame->getPixels(), frame->getPixels() + 1600);
    };
    EXPECT_EQ(draw(), draw());
}

} // namespace
