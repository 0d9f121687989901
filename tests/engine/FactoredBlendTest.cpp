#include "engine/image/FactoredBlend.h"

#include <gtest/gtest.h>
#include <pixman.h>
#include <random>
#include <vector>

namespace {

using namespace engine;

uint32_t randomPremultiplied(std::mt19937& random)
{
    const uint32_t pick = random() % 5;
    if (pick == 0) {
        return 0;
    }
    const uint32_t alpha = pick == 1 ? 255 : random() % 256;
    return alpha << 24 | (random() % (alpha + 1)) << 16 | (random() % (alpha + 1)) << 8 | random() % (alpha + 1);
}

// pixman's OVER, ADD or SRC of one row through a solid mask of the factors, by channel when they differ.
void blendedByPixman(std::vector<uint32_t>& source, std::vector<uint32_t>& target, uint32_t factors, PixelOperator op)
{
    const int count = int(source.size());
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, count, 1, source.data(), count * 4);
    pixman_image_t* onto = pixman_image_create_bits(PIXMAN_a8r8g8b8, count, 1, target.data(), count * 4);
    const auto widen = [&](int shift) { return uint16_t((factors >> shift & 0xff) * 257); };
    const pixman_color_t colour { widen(16), widen(8), widen(0), widen(24) };
    pixman_image_t* mask = pixman_image_create_solid_fill(&colour);
    pixman_image_set_component_alpha(mask, factors != (factors >> 24) * 0x01010101u);
    const pixman_op_t pixmanOp = op == PixelOperator::Add ? PIXMAN_OP_ADD
        : op == PixelOperator::Source                     ? PIXMAN_OP_SRC
                                                          : PIXMAN_OP_OVER;
    pixman_image_composite32(pixmanOp, from, mask, onto, 0, 0, 0, 0, 0, 0, count, 1);
    for (pixman_image_t* image : { from, onto, mask }) {
        pixman_image_unref(image);
    }
}

class FactoredBlend : public ::testing::TestWithParam<PixelOperator> { };

// Turned steps blend with these in place of pixman's masked composite: the same pixels to the bit for opacities
// (one factor in all four bytes, 255 among them), added tints (a factor a channel), clear and opaque pixels, and rows
// of every length about the four-pixel steps.
TEST_P(FactoredBlend, MatchesPixmansMaskedCompositeBitForBit_OverRandomPixelsAndFactors)
{
    std::mt19937 random(uint32_t(GetParam()) + 11);
    for (int round = 0; round < 400; ++round) {
        const int count = 1 + int(random() % 37);
        const auto length = static_cast<std::size_t>(count);
        std::vector<uint32_t> source(length), target(length);
        for (std::size_t index = 0; index < source.size(); ++index) {
            source[index] = randomPremultiplied(random);
            target[index] = randomPremultiplied(random);
        }
        const uint32_t opacity = round % 4 == 0 ? 255 : random() % 256;
        uint32_t factors = opacity * 0x01010101u;
        if (GetParam() != PixelOperator::Over && round % 3 == 0) {
            factors = opacity << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                factors |= (random() % (opacity + 1)) << shift;
            }
        }
        std::vector<uint32_t> expected = target, pixmanSource = source;
        blendedByPixman(pixmanSource, expected, factors, GetParam());
        blendFactored(source.data(), target.data(), count, factors, GetParam());
        for (std::size_t index = 0; index < target.size(); ++index) {
            ASSERT_EQ(target[index], expected[index])
                << "round " << round << ", pixel " << index << " of " << count << ", factors " << std::hex << factors;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operators, FactoredBlend,
    ::testing::Values(PixelOperator::Over, PixelOperator::Add, PixelOperator::Source), [](const auto& info) {
        return info.param == PixelOperator::Over ? "Over" : info.param == PixelOperator::Add ? "Add" : "Source";
    });

} // namespace
