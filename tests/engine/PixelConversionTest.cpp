#include "engine/image/PixelConversion.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::multiplyBytes;
using engine::premultiplyRgba;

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

TEST(PixelConversion, PremultiplyTellsOpaque_OnlyWhenEveryAlphaIs255)
{
    struct Case {
        std::size_t count;
        std::size_t seeThrough; // index of the one pixel with alpha 254, or count for none
        bool opaque;
    };
    const Case cases[] = { { 0, 0, true }, { 3, 3, true }, { 9, 9, true }, { 9, 1, false }, { 9, 7, false },
        { 9, 8, false }, { 64, 63, false } };
    for (const Case& sample : cases) {
        std::vector<uint8_t> rgba(sample.count * 4, 255);
        if (sample.seeThrough < sample.count) {
            rgba[sample.seeThrough * 4 + 3] = 254;
        }
        std::vector<uint32_t> argb(sample.count + 1, 0);
        EXPECT_EQ(premultiplyRgba(rgba.data(), sample.count, argb.data()), sample.opaque)
            << sample.count << " pixels, see-through at " << sample.seeThrough;
        EXPECT_EQ(argb[sample.count], 0u) << "nothing written past the last pixel";
    }
}

} // namespace
