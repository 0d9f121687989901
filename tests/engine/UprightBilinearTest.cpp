#include "engine/image/UprightBilinear.h"

#include "tests/engine/PixmanSampling.h"

#include <gtest/gtest.h>
#include <ostream>
#include <pixman.h>
#include <random>
#include <vector>

namespace {

using namespace engine;

struct SamplingCase {
    const char* name;
    /// Picture sizes drawn from [1, maxSide]; steps (picture pixels a target pixel) from [minStep, maxStep], either
    /// sign when mirrors are asked for.
    int maxSide;
    double minStep, maxStep;
    bool mirrors;
};

void PrintTo(const SamplingCase& c, std::ostream* out) { *out << c.name; }

class UprightBilinear : public ::testing::TestWithParam<SamplingCase> { };

// Random pictures, steps, phases and boxes (reaching past the picture's edges into its padding) against pixman.
TEST_P(UprightBilinear, SamplesAsPixmanDoes_BitForBit)
{
    const SamplingCase& c = GetParam();
    std::mt19937 random(uint32_t(c.maxSide * 7919 + int(c.maxStep * 1000)));
    for (int round = 0; round < 150; ++round) {
        const int width = 1 + int(random() % uint32_t(c.maxSide)), height = 1 + int(random() % uint32_t(c.maxSide));
        // A wider stride than the row, as a frame of an atlas has.
        const std::size_t stride = std::size_t(width) + random() % 5;
        const std::vector<uint32_t> pixels = randomPremultiplied(random, stride * std::size_t(height));
        const PictureView view { pixels.data(), width, height, stride };
        std::uniform_real_distribution<double> stepOf(c.minStep, c.maxStep);
        const auto step = [&] {
            const auto fixed = int32_t(stepOf(random) * 65536);
            return c.mirrors && random() % 2 == 0 ? -fixed : fixed;
        };
        UprightMapping mapping;
        mapping.stepX = step();
        mapping.stepY = step();
        // Where the picture's span lands: a random target place, any phase.
        const auto originFor = [&](int32_t stepOfAxis, int length) {
            const int placed = int(random() % 40) - 8;
            const int64_t start = stepOfAxis >= 0 ? 0 : int64_t(length) << 16;
            // A third of them on whole target pixels, as pictures drawn at a window's scale are.
            const int32_t phase = random() % 3 == 0 ? 0 : int32_t(random() % 65536);
            return int32_t(start - int64_t(stepOfAxis) * placed + phase - 32768);
        };
        mapping.originX = originFor(mapping.stepX, width);
        mapping.originY = originFor(mapping.stepY, height);
        const int x0 = int(random() % 60) - 10, y0 = int(random() % 60) - 10;
        const PixelBox box { x0, y0, x0 + 1 + int(random() % 90), y0 + 1 + int(random() % 70) };

        std::vector<uint32_t> sampled(std::size_t(box.x1 - box.x0) * std::size_t(box.y1 - box.y0), 0xa5a5a5a5);
        sampleUprightBilinear(view, mapping, box, sampled.data());
        const int32_t fixed[2][3] = { { mapping.stepX, 0, mapping.originX }, { 0, mapping.stepY, mapping.originY } };
        const std::vector<uint32_t> expected = sampledByPixman(view.pixels, width, height, stride, fixed, box);
        for (std::size_t index = 0; index < sampled.size(); ++index) {
            ASSERT_EQ(sampled[index], expected[index])
                << "round " << round << ", picture " << width << "x" << height << ", steps " << mapping.stepX << ","
                << mapping.stepY << ", origins " << mapping.originX << "," << mapping.originY << ", pixel "
                << index % std::size_t(box.x1 - box.x0) << "," << index / std::size_t(box.x1 - box.x0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UprightBilinear,
    ::testing::Values(SamplingCase { "ParticleUpscales", 40, 1 / 7.5, 1 / 2.5, false },
        SamplingCase { "MirroredUpscales", 40, 1 / 6.0, 1 / 1.2, true },
        SamplingCase { "WindowScales", 120, 1 / 2.1, 1 / 1.3, false },
        SamplingCase { "Downscales", 200, 1.0, 9.0, true }, SamplingCase { "TinyPictures", 3, 0.05, 3.0, true },
        // Whole and half steps put taps right on pixel centres, where pixman may sample nearest instead.
        SamplingCase { "HalfSteps", 50, 0.5, 0.5, true }, SamplingCase { "WholeSteps", 50, 1.0, 1.0, true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
