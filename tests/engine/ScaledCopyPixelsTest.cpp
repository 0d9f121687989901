#include "engine/image/ScaledCopyPixels.h"

#include "engine/image/DoubledPixels.h"
#include "tests/engine/PixmanSampling.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct DoubledCase {
    std::string name;
    int width, height;
    /// Within the 2 width x 2 height copy.
    PixelBox kept;
};

void PrintTo(const DoubledCase& c, std::ostream* out) { *out << c.name; }

class DoubledCopy : public ::testing::TestWithParam<DoubledCase> { };

// Pictures drawn before their copy exists are resampled by pixman, so the quick 2x copy must be pixman's to the bit,
// edges, odd kept corners and every channel's rounding included.
TEST_P(DoubledCopy, MatchesPixmansResampleBitForBit_OnRandomPremultipliedPixels)
{
    const DoubledCase& c = GetParam();
    std::mt19937 random(uint32_t(c.width * 131 + c.height));
    // A wider stride than the row, as a strip of a larger picture has.
    const std::size_t stride = std::size_t(c.width) + 3;
    const std::vector<uint32_t> picture = randomPremultiplied(random, stride * std::size_t(c.height));
    const std::size_t count = std::size_t(c.kept.x1 - c.kept.x0) * std::size_t(c.kept.y1 - c.kept.y0);
    std::vector<uint32_t> quick(count, 0x12345678), expected(count, 0x9abcdef0);
    makeDoubledCopy(picture.data(), c.width, c.height, stride, c.kept, quick.data());
    resampleWithPixman(picture.data(), c.width, c.height, stride, 2, 2, c.kept, expected.data());
    for (std::size_t index = 0; index < count; ++index) {
        ASSERT_EQ(quick[index], expected[index]) << "pixel " << index % std::size_t(c.kept.x1 - c.kept.x0) << ","
                                                 << index / std::size_t(c.kept.x1 - c.kept.x0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubledCopy,
    ::testing::Values(DoubledCase { "OnePixel", 1, 1, { 0, 0, 2, 2 } }, DoubledCase { "OneRow", 9, 1, { 0, 0, 18, 2 } },
        DoubledCase { "OneColumn", 1, 7, { 0, 0, 2, 14 } }, DoubledCase { "Whole", 37, 23, { 0, 0, 74, 46 } },
        DoubledCase { "OddKeptCorners", 37, 23, { 3, 5, 71, 39 } },
        DoubledCase { "NarrowKeptStrip", 40, 20, { 11, 2, 14, 40 } },
        DoubledCase { "Large", 301, 211, { 1, 0, 601, 421 } }),
    [](const auto& info) { return info.param.name; });

struct ScaleCase {
    std::string name;
    double scaleX, scaleY;
    int width, height;
    /// Within the copy.
    PixelBox kept;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class ScaledCopyKernel : public ::testing::TestWithParam<ScaleCase> { };

// Copies at other scales than 2 come from the upright sampler, placed as pixman places the whole copy's pixels.
TEST_P(ScaledCopyKernel, MatchesPixmansResampleBitForBit_AtOtherScales)
{
    const ScaleCase& c = GetParam();
    std::mt19937 random(uint32_t(c.width * 977 + c.height));
    const std::size_t stride = std::size_t(c.width) + 1;
    const std::vector<uint32_t> picture = randomPremultiplied(random, stride * std::size_t(c.height));
    const std::size_t count = std::size_t(c.kept.x1 - c.kept.x0) * std::size_t(c.kept.y1 - c.kept.y0);
    std::vector<uint32_t> copy(count, 0x12345678), expected(count, 0x9abcdef0);
    resampleForScaledCopy(picture.data(), c.width, c.height, stride, c.scaleX, c.scaleY, c.kept, copy.data());
    resampleWithPixman(picture.data(), c.width, c.height, stride, c.scaleX, c.scaleY, c.kept, expected.data());
    EXPECT_EQ(copy, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledCopyKernel,
    ::testing::Values(ScaleCase { "TallPhoneWindow", 1.40625, 1.40625, 77, 61, { 0, 0, 109, 86 } },
        ScaleCase { "KeptPartOfALargerCopy", 1.40625, 1.40625, 120, 90, { 13, 7, 150, 99 } },
        ScaleCase { "Shrunk", 0.75, 0.6, 50, 40, { 0, 0, 38, 24 } },
        ScaleCase { "Stretched", 3, 1.5, 20, 30, { 1, 2, 60, 45 } }),
    [](const auto& info) { return info.param.name; });

} // namespace
