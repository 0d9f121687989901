/*
 * Checks that blending a tinted picture straight onto a target gives the same words as first
 * making a tinted copy and compositing that with pixman's OVER. One test hands random word arrays
 * to blendTintedOver and compares them with blendedByPixman; the other draws parts of a picture
 * through a Renderer and repeats the draw with pixman calls under the same clip and opacity. Both
 * fill their targets from randomWord with fixed seeds, so a failing round comes back on the next
 * run. In both, the starting target has to be copied before the engine draws, because the engine
 * writes in place.
 */
#include "engine/image/TintedOver.h"

#include "TestTextures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/image/TintConversion.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <pixman.h>
#include <random>
#include <vector>

namespace {

using engine::Color3B;

// What the renderer did before: the tinted copy blended by pixman OVER under the opacity as a solid mask.
std::vector<uint32_t> blendedByPixman(
    const std::vector<uint32_t>& source, Color3B tint, uint8_t opacity, std::vector<uint32_t> target, int width)
{
    // Starts as zeros so that clear source words stay clear here even where tintWords leaves its
    // output as it was.
    std::vector<uint32_t> tinted(source.size(), 0);
    engine::tintWords(source.data(), source.size(), tint, tinted.data());
    const int height = int(source.size()) / width;
    // The images wrap the vectors' own memory, with rows packed at width * 4 bytes. As target is a
    // by-value parameter, the composite changes only this function's copy and the caller can still
    // blend onto the original.
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, tinted.data(), width * 4);
    pixman_image_t* into = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, target.data(), width * 4);
    // Multiplying by 257 widens a byte to 16 bits exactly: 255 becomes 65535 and 128 becomes 32896
    // (0x8080).
    const pixman_color_t colour { 0, 0, 0, uint16_t(opacity * 257) };
    pixman_image_t* mask = opacity == 255 ? nullptr : pixman_image_create_solid_fill(&colour);
    pixman_image_composite32(PIXMAN_OP_OVER, from, mask, into, 0, 0, 0, 0, 0, 0, width, height);
    // Drops the image objects only; the pixels belong to the vectors. The mask is null at full
    // opacity, hence the check.
    for (pixman_image_t* image : { from, into, mask }) {
        if (image) {
            pixman_image_unref(image);
        }
    }
    return target;
}

// Premultiplied words in runs of clear, opaque and see-through ones, and now and then one whose channels pass its
// alpha (pixman saturates those sums).
uint32_t randomWord(std::mt19937& random, int kind)
{
    const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
    if (kind == 3) {
        return alpha << 24 | (random() & 0xffffff);
    }
    uint32_t word = alpha << 24;
    // The remainder by alpha + 1 keeps each channel within 0 to alpha, which is what premultiplied
    // means: with alpha 64 a channel is at most 64.
    for (int shift = 0; shift < 24; shift += 8) {
        word |= (alpha ? random() % (alpha + 1) : 0) << shift;
    }
    return word;
}

TEST(TintedOver, MatchesTheTintedCopyBlendedByPixman_ForRandomWordsTintsAndOpacities)
{
    std::mt19937 random(22);
    const uint8_t opacities[] = { 255, 0, 1, 128, 254 };
    for (int round = 0; round < 300; ++round) {
        // Widths past each SIMD step's multiple reach the tail; rows make pixman run several.
        const int width = 1 + int(random() % 70), height = 1 + int(random() % 4);
        std::vector<uint32_t> source(std::size_t(width) * std::size_t(height)), target(source.size());
        int kind = 0;
        // The source kind is redrawn about once in six words, so equal kinds form runs, while the
        // target's kind is drawn anew for each word. Runs of clear or opaque source therefore meet
        // every kind of target.
        for (std::size_t index = 0; index < source.size(); ++index) {
            if (random() % 6 == 0) {
                kind = int(random() % 4);
            }
            source[index] = randomWord(random, kind);
            target[index] = randomWord(random, int(random() % 4));
        }
        const Color3B tint { uint8_t(random()), uint8_t(random()), uint8_t(random()) };
        // The first five rounds take the listed edge opacities in turn; after that about a third
        // are fully opaque and the rest are any byte.
        const uint8_t opacity = round < 5 ? opacities[round] : uint8_t(random() % 3 ? random() : 255);
        // Has to come before blendTintedOver, which overwrites target. That call takes all rows as
        // one long run, which matches pixman's row-by-row work because the rows have no gaps.
        const std::vector<uint32_t> expected = blendedByPixman(source, tint, opacity, target, width);
        engine::blendTintedOver(source.data(), source.size(), tint, opacity, target.data());
        for (std::size_t index = 0; index < source.size(); ++index) {
            ASSERT_EQ(target[index], expected[index])
                << "round " << round << ", word " << index << " of " << source.size() << ", source " << std::hex
                << source[index] << ", tint " << int(tint.r) << " " << int(tint.g) << " " << int(tint.b) << ", opacity "
                << std::dec << int(opacity);
        }
    }
}

TEST(TintedOver, TintedBlitDrawsAsPixmanBlendingTheTintedCopy_ForPartsOfPicturesClippedAndFaded)
{
    struct Case {
        const char* what;
        bool opaque;
        uint8_t opacity;
        engine::PixelBox part; // of the picture, y down
        engine::Rect clip; // world, y up
    };
    const Case cases[] = {
        { "opaque, whole", true, 255, { 0, 0, 23, 17 }, { 0, 0, 64, 48 } },
        { "see-through, part", false, 255, { 3, 2, 20, 15 }, { 0, 0, 64, 48 } },
        { "see-through, faded, clipped", false, 97, { 1, 4, 22, 17 }, { 13, 11, 9, 21 } },
        { "opaque, faded, clipped", true, 200, { 0, 0, 23, 17 }, { 20, 5, 30, 12 } },
    };
    constexpr int kWidth = 64, kHeight = 48;
    const Color3B tint { 230, 120, 45 };
    std::mt19937 random(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> rgba;
        for (int index = 0; index < 23 * 17; ++index) {
            // In see-through pictures every fifth pixel is clear and the other alphas wrap at 256,
            // so pixel 24 gets 264 - 256 = 8.
            rgba.insert(rgba.end(),
                { uint8_t(index * 7), uint8_t(index * 13 + 5), uint8_t(index * 3 + 90),
                    c.opaque ? uint8_t(255) : uint8_t(index % 5 == 0 ? 0 : index * 11) });
        }
        const engine::RefPtr<engine::Texture> picture = textureOf(std::move(rgba), 23, 17);
        std::vector<uint32_t> drawn(std::size_t(kWidth) * kHeight);
        for (std::size_t index = 0; index < drawn.size(); ++index) {
            drawn[index] = randomWord(random, int(index % 4));
        }
        std::vector<uint32_t> expected = drawn;
        // Bottom-left corner at world (17, 9): target column 17, rows from 48 - 9 - height.
        const int partWidth = c.part.x1 - c.part.x0, partHeight = c.part.y1 - c.part.y0;
        {
            pixman_image_t* into = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, drawn.data(), kWidth * 4);
            engine::Renderer renderer(into);
            renderer.pushClipRect(c.clip);
            renderer.drawTexture(*picture,
                engine::Rect(float(c.part.x0), float(c.part.y0), float(partWidth), float(partHeight)),
                engine::AffineTransform::translation(17, 9), { c.opacity, tint, engine::BlendMode::Normal });
            renderer.popClipRect();
            renderer.finish();
            // Pins the route as well as the pixels: the draw must have been counted as one blit,
            // or the comparison below would be testing some other kind of step.
            EXPECT_EQ(renderer.getStats().blits, 1u);
            pixman_image_unref(into);
        }
        pixman_image_t* reference
            = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, expected.data(), kWidth * 4);
        // World y points up and target rows run down, so the clip's top edge becomes its first
        // row. The third case's clip covers world y 11 to 32, which gives rows 48 - 32 = 16 up to,
        // but not including, 48 - 11 = 37.
        const pixman_box32_t clipBox { int(c.clip.origin.x), kHeight - int(c.clip.origin.y + c.clip.size.height),
            int(c.clip.origin.x + c.clip.size.width), kHeight - int(c.clip.origin.y) };
        pixman_region32_t region;
        pixman_region32_init_rects(&region, &clipBox, 1);
        pixman_image_set_clip_region32(reference, &region);
        // No special case for full opacity here: 255 makes a mask of 65535, which leaves the
        // source as it is.
        const pixman_color_t colour { 0, 0, 0, uint16_t(c.opacity * 257) };
        pixman_image_t* mask = pixman_image_create_solid_fill(&colour);
        pixman_image_composite32(PIXMAN_OP_OVER, picture->getPixmanImage(tint), mask, reference, c.part.x0, c.part.y0,
            0, 0, 17, kHeight - 9 - partHeight, partWidth, partHeight);
        pixman_image_unref(mask);
        pixman_image_unref(reference);
        pixman_region32_fini(&region);
        EXPECT_EQ(drawn, expected);
        engine::AutoreleasePool::getInstance().drain();
    }
}

} // namespace
