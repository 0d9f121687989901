/*
 * Checks the conversions between straight RGBA bytes and premultiplied ARGB words, and the search
 * for a picture's visible box, against arithmetic plain enough to follow by hand. The premultiply
 * tests share one reference for the words and also look at the returned opaque flag; the
 * unpremultiply tests work out the straight bytes themselves. Row lengths and the places of odd
 * pixels are varied so that code taking several pixels at a time meets its boundaries. The tests
 * share no state and can run in any order.
 */
#include "engine/image/PixelConversion.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::multiplyBytes;
using engine::premultiplyRgba;
using engine::unpremultiplyToRgba;

// Packs one pixel as alpha, red, green, blue from the top byte down. Colour rounding comes from
// multiplyBytes, so the premultiply tests demand agreement with that function bit for bit.
uint32_t expectedWord(const uint8_t* rgba)
{
    const uint32_t alpha = rgba[3];
    return alpha << 24 | multiplyBytes(rgba[0], alpha) << 16 | multiplyBytes(rgba[1], alpha) << 8
        | multiplyBytes(rgba[2], alpha);
}

TEST(PixelConversion, PremultiplyRoundsEveryChannelAndAlphaPair_InWideStepsAndTail)
{
    // Every colour byte meets every alpha in each channel; 3 more pixels than a multiple of 4 reach the tail.
    const std::size_t count = 256 * 256 + 3;
    std::vector<uint8_t> rgba(count * 4);
    for (std::size_t pixel = 0; pixel < count; ++pixel) {
        // The low byte of the index runs through all 256 values while alpha stands still. 7 and 13
        // are odd, so green and blue also take each value once per alpha. Pixel 23050 (90 * 256 +
        // 10) has alpha 90, red 10, green 73 and blue 135.
        rgba[pixel * 4 + 0] = uint8_t(pixel);
        rgba[pixel * 4 + 1] = uint8_t(pixel * 7 + 3);
        rgba[pixel * 4 + 2] = uint8_t(pixel * 13 + 5);
        rgba[pixel * 4 + 3] = uint8_t(pixel >> 8);
    }
    std::vector<uint32_t> argb(count);
    EXPECT_FALSE(premultiplyRgba(rgba.data(), count, argb.data()));
    for (std::size_t pixel = 0; pixel < count; ++pixel) {
        ASSERT_EQ(argb[pixel], expectedWord(&rgba[pixel * 4])) << "pixel " << pixel;
    }
}

TEST(PixelConversion, PremultiplyMatchesTheRounding_ForEveryShortLengthAndMixOfClearOpaqueAndPartial)
{
    // A paint tick converts rows of a few pixels, where the last wide step overlaps the one before it. Runs of clear,
    // opaque and partial pixels put every kind of step at every offset of the row.
    const uint8_t alphas[] = { 0, 0, 0, 0, 255, 255, 255, 255, 255, 90, 0, 255, 1, 254, 0, 0, 0, 255, 128 };
    for (std::size_t count = 1; count <= 40; ++count) {
        // Shift moves the start within the 19 alphas. From shift 6, three pixels are all 255 and
        // the row is opaque; a fourth reaches 90 and it no longer is.
        for (std::size_t shift = 0; shift < std::size(alphas); shift += 3) {
            std::vector<uint8_t> rgba(count * 4);
            for (std::size_t pixel = 0; pixel < count; ++pixel) {
                rgba[pixel * 4 + 0] = uint8_t(pixel * 31 + 7);
                rgba[pixel * 4 + 1] = uint8_t(pixel * 17 + 200);
                rgba[pixel * 4 + 2] = uint8_t(pixel * 5 + 99);
                rgba[pixel * 4 + 3] = alphas[(pixel + shift) % std::size(alphas)];
            }
            // One spare word keeps an overrun by a single pixel inside the buffer, where the check
            // after the loop can see it.
            std::vector<uint32_t> argb(count + 1, 0xdeadbeefu);
            bool opaque = true;
            for (std::size_t pixel = 0; pixel < count; ++pixel) {
                opaque = opaque && rgba[pixel * 4 + 3] == 255;
            }
            EXPECT_EQ(premultiplyRgba(rgba.data(), count, argb.data()), opaque) << count << " pixels from " << shift;
            for (std::size_t pixel = 0; pixel < count; ++pixel) {
                ASSERT_EQ(argb[pixel], expectedWord(&rgba[pixel * 4]))
                    << "pixel " << pixel << " of " << count << " from " << shift;
            }
            EXPECT_EQ(argb[count], 0xdeadbeefu) << "nothing written past the last of " << count;
        }
    }
}

TEST(PixelConversion, PremultiplyTellsOpaque_OnlyWhenEveryAlphaIs255)
{
    struct Case {
        std::size_t count;
        std::size_t seeThrough; // index of the one pixel with alpha 254, or count for none
        bool opaque;
    };
    // An empty row counts as opaque, since no pixel in it is see-through. In the rows of 9, the
    // 254 sits near the start, at the eighth pixel and at the very last, so a flag that misses the
    // end of a row fails.
    const Case cases[] = { { 0, 0, true }, { 3, 3, true }, { 9, 9, true }, { 9, 1, false }, { 9, 7, false },
        { 9, 8, false }, { 40, 40, true }, { 40, 17, false }, { 64, 63, false } };
    for (const Case& sample : cases) {
        std::vector<uint8_t> rgba(sample.count * 4, 255);
        if (sample.seeThrough < sample.count) {
            rgba[sample.seeThrough * 4 + 3] = 254;
        }
        // Every input alpha here is at least 254, so a converted pixel written one too far could
        // not leave this word at 0.
        std::vector<uint32_t> argb(sample.count + 1, 0);
        EXPECT_EQ(premultiplyRgba(rgba.data(), sample.count, argb.data()), sample.opaque)
            << sample.count << " pixels, see-through at " << sample.seeThrough;
        EXPECT_EQ(argb[sample.count], 0u) << "nothing written past the last pixel";
    }
}

TEST(PixelConversion, UnpremultiplyRoundsAndClampsEveryChannelAndAlphaPair_SkippingTheStride)
{
    // Row `alpha` holds every channel value at that alpha (those above it, which composites can leave, clamp to 255),
    // followed by two words of padding that must not be read into the result.
    constexpr int kWidth = 256;
    // The stride counts words, not bytes. A conversion that took rows to be kWidth apart would
    // start row 1 on the two padding words.
    constexpr std::size_t kStride = kWidth + 2;
    std::vector<uint32_t> argb(kStride * 256, 0xdeadbeefu);
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (uint32_t channel = 0; channel < 256; ++channel) {
            argb[alpha * kStride + channel] = alpha << 24 | channel << 16 | (255 - channel) << 8 | (channel / 2);
        }
    }
    const std::vector<uint8_t> rgba = unpremultiplyToRgba(argb.data(), kWidth, 256, kStride);
    ASSERT_EQ(rgba.size(), std::size_t(kWidth) * 256 * 4);
    // Adding half of alpha rounds to the nearest value: channel 100 at alpha 128 gives 25564 / 128
    // = 199. Channel 200 at alpha 100 gives 510 and is clamped to 255. Alpha 0 has to be answered
    // before the division.
    const auto straight = [](uint32_t channel, uint32_t alpha) {
        return alpha == 0 ? 0u : std::min(255u, (channel * 255 + alpha / 2) / alpha);
    };
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (uint32_t channel = 0; channel < 256; ++channel) {
            // The result is packed without padding, hence kWidth here where the source was filled
            // by kStride.
            const uint8_t* pixel = &rgba[(alpha * kWidth + channel) * 4];
            ASSERT_EQ(pixel[0], straight(channel, alpha)) << "alpha " << alpha << " channel " << channel;
            ASSERT_EQ(pixel[1], straight(255 - channel, alpha)) << "alpha " << alpha << " channel " << channel;
            ASSERT_EQ(pixel[2], straight(channel / 2, alpha)) << "alpha " << alpha << " channel " << channel;
            ASSERT_EQ(pixel[3], alpha);
        }
    }
}

TEST(PixelConversion, UnpremultiplyConvertsEveryPixelOnItsOwn_WhereOneSeeThroughPixelSitsAmongOpaqueOnes)
{
    // 21 pixels: two runs of eight and a tail; the see-through pixel walks over every place in the row.
    constexpr int kWidth = 21;
    // The last round, with seeThrough equal to kWidth, matches no column and leaves the row wholly
    // opaque.
    for (int seeThrough = 0; seeThrough <= kWidth; ++seeThrough) {
        std::vector<uint32_t> argb(kWidth);
        std::vector<uint8_t> expected;
        for (int column = 0; column < kWidth; ++column) {
            const uint32_t channel = uint32_t(column * 10);
            if (column == seeThrough) {
                // At alpha 128, 0x20 becomes (32 * 255 + 64) / 128 = 64 and 0x40 becomes 128. Red
                // stays at 100 or less, so nothing clamps.
                argb[column] = 0x80u << 24 | (channel / 2) << 16 | 0x20u << 8 | 0x40u;
                expected.insert(expected.end(), { uint8_t((channel / 2 * 255 + 64) / 128), 0x40, 0x80, 0x80 });
            } else {
                argb[column] = 0xffu << 24 | channel << 16 | (255 - channel) << 8 | 7u;
                expected.insert(expected.end(), { uint8_t(channel), uint8_t(255 - channel), 7, 255 });
            }
        }
        EXPECT_EQ(unpremultiplyToRgba(argb.data(), kWidth, 1, kWidth), expected) << "see-through at " << seeThrough;
    }
}

TEST(PixelConversion, VisibleBoxHoldsEveryPixelSeen_AndATransparentRingWhereThePictureHasRoom)
{
    struct Case {
        const char* label;
        std::vector<std::pair<int, int>> seen; // (column, row) of the pixels that are not transparent
        engine::PixelBox box;
    };
    // Right and bottom are exclusive. Pixel (3, 2) with its ring covers columns 2 to 4 and rows 1
    // to 3, giving { 2, 1, 5, 4 }; at (7, 5) the ring is cut off at the picture's 8 x 6 edge.
    const Case cases[] = {
        { "nothing seen", {}, {} },
        { "one pixel inside", { { 3, 2 } }, { 2, 1, 5, 4 } },
        { "a corner pixel has no ring beyond the edges", { { 0, 0 } }, { 0, 0, 2, 2 } },
        { "two far apart", { { 1, 4 }, { 6, 1 } }, { 0, 0, 8, 6 } },
        { "the far corner", { { 7, 5 } }, { 6, 4, 8, 6 } },
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> words(8 * 6, 0);
        for (const auto& [column, row] : c.seen) {
            // Alpha 1 with black colour is the faintest pixel that still has to count as seen.
            words[std::size_t(row) * 8 + std::size_t(column)] = 0x01000000u;
        }
        EXPECT_EQ(engine::visibleBoxOf(words.data(), 8, 6), c.box) << c.label;
    }
}

} // namespace
