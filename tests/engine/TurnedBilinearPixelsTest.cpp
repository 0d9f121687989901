#include "engine/image/TurnedBilinearPixels.h"

#include "tests/engine/PixmanSampling.h"

#include <cmath>
#include <gtest/gtest.h>
#include <pixman.h>
#include <random>
#include <vector>

namespace {

using namespace engine;

struct TurnCase {
    const char* name;
    /// Picture sizes up to these.
    int maxWidth, maxHeight;
    /// Scales (target to picture) within [minScale, maxScale].
    double minScale, maxScale;
    /// Any matrix entries at all rather than a turn and a scale, so the centre's rounding meets odd low bits.
    bool rawEntries;
};

void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

class TurnedBilinearSampling : public ::testing::TestWithParam<TurnCase> { };

// Turned pictures are drawn from these samples where pixman drew them before: every sample must be pixman's to the
// bit, with random turns, scales and phases, boxes reaching past the picture's edges on every side (padded taps),
// and runs starting anywhere in a row.
TEST_P(TurnedBilinearSampling, MatchesPixmansBilinearPadFetchBitForBit_OverRandomTransforms)
{
    const TurnCase& c = GetParam();
    std::mt19937 random(uint32_t(c.maxWidth * 977 + c.maxHeight * 31 + (c.rawEntries ? 7 : 0)));
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 120; ++round) {
        const int width = 1 + int(random() % uint32_t(c.maxWidth));
        const int height = 1 + int(random() % uint32_t(c.maxHeight));
        const std::size_t stride = std::size_t(width) + random() % 3;
        const std::vector<uint32_t> pixels = randomPremultiplied(random, stride * std::size_t(height));
        const PaddedPicture picture { pixels.data(), width, height, stride };

        int32_t fixed[2][3];
        if (c.rawEntries) {
            for (auto& row : fixed) {
                for (int32_t& entry : row) {
                    entry = int32_t(random() % 0x40000) - 0x20000;
                }
                row[2] = int32_t(random() % 0x400000) - 0x200000;
            }
        } else {
            const double angle = unit(random) * 2 * M_PI;
            const double scaleX = c.minScale + unit(random) * (c.maxScale - c.minScale);
            const double scaleY = c.minScale + unit(random) * (c.maxScale - c.minScale);
            const double entries[2][2] = { { std::cos(angle) * scaleX, -std::sin(angle) * scaleX },
                { std::sin(angle) * scaleY, std::cos(angle) * scaleY } };
            for (int row = 0; row < 2; ++row) {
                fixed[row][0] = pixman_double_to_fixed(entries[row][0]);
                fixed[row][1] = pixman_double_to_fixed(entries[row][1]);
                fixed[row][2] = pixman_double_to_fixed((unit(random) * 1.6 - 0.3) * (row == 0 ? width : height));
            }
        }
        const int boxWidth = 1 + int(random() % 61), boxHeight = 1 + int(random() % 23);
        const int x0 = int(random() % 81) - 40, y0 = int(random() % 81) - 40;
        const std::vector<uint32_t> expected
            = sampledByPixman(pixels.data(), width, height, stride, fixed, { x0, y0, x0 + boxWidth, y0 + boxHeight });

        std::vector<uint32_t> sampled(expected.size(), 0xa5a5a5a5);
        for (int row = 0; row < boxHeight; ++row) {
            // A run from anywhere in the row to anywhere after, the rest sampled apart.
            const int split = int(random() % uint32_t(boxWidth + 1));
            uint32_t* line = sampled.data() + std::size_t(row) * std::size_t(boxWidth);
            sampleTurnedRow(picture, fixed, y0 + row, x0, x0 + split, line);
            sampleTurnedRow(picture, fixed, y0 + row, x0 + split, x0 + boxWidth, line + split);
        }
        for (std::size_t index = 0; index < expected.size(); ++index) {
            ASSERT_EQ(sampled[index], expected[index])
                << "round " << round << ", pixel " << index % std::size_t(boxWidth) << ","
                << index / std::size_t(boxWidth) << " of a " << width << "x" << height << " picture";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnedBilinearSampling,
    ::testing::Values(TurnCase { "Shrunk", 40, 30, 1.2, 6, false }, TurnCase { "Enlarged", 12, 9, 0.05, 0.9, false },
        TurnCase { "NearUnit", 30, 30, 0.9, 1.1, false }, TurnCase { "OnePixelWide", 1, 5, 0.2, 3, false },
        TurnCase { "RawEntries", 25, 25, 0, 0, true }),
    [](const auto& info) { return info.param.name; });

} // namespace
