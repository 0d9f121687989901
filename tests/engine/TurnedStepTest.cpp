// Turned steps are drawn by the engine's own sampler where a target has sample memory, and by pixman's transformed
// path through the same coverage mask where it has none: the pixels must be the same to the bit.
#include "TestTextures.h"
#include "engine/render/QuadPlan.h"
#include "engine/render/RenderStats.h"
#include "engine/render/StepExecution.h"

#include <cmath>
#include <gtest/gtest.h>
#include <pixman.h>
#include <random>
#include <vector>

namespace {

using namespace engine;

// Size of both targets in a comparison. Rows are packed, so a word's index splits into column and
// row by kWidth.
constexpr int kWidth = 160, kHeight = 120;

RefPtr<Texture> randomTexture(std::mt19937& random, int width, int height)
{
    std::vector<uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (uint8_t& byte : rgba) {
        byte = uint8_t(random());
    }
    // Some fully see-through and some opaque pixels, as soft pictures have.
    for (std::size_t index = 3; index < rgba.size(); index += 4) {
        // Index 3 is the first alpha byte. About a quarter of the pixels become clear, a quarter
        // opaque, and the rest keep their random alpha.
        const uint32_t pick = random() % 4;
        rgba[index] = pick == 0 ? 0 : pick == 1 ? 255 : rgba[index];
    }
    return textureOf(std::move(rgba), width, height);
}

// One run's target with its own scratch buffers, so neither of the two compared runs can pick up
// coverage or samples left by the other.
struct Drawn {
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> coverage, samples;
};

// Expects drawn.pixels to hold kWidth * kHeight words already, since the image only wraps them.
// The null samples pointer and the last flag switch together, and that pair is what selects
// pixman's path.
void drawStep(const DrawOp& op, const PixelBox& area, Drawn& drawn, bool withSamples)
{
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, drawn.pixels.data(), kWidth * 4);
    RenderStats stats;
    StepTarget target { image, nullptr, false, &drawn.coverage, withSamples ? &drawn.samples : nullptr, &stats,
        !withSamples };
    executeStep(op, area, target);
    pixman_image_unref(image);
}

TEST(TurnedStep, DrawsWhatPixmansTransformedPathDraws_OverRandomTurnsTintsOpacitiesAndParts)
{
    std::mt19937 random(2027);
    std::uniform_real_distribution<float> unit(0, 1);
    int drawnSteps = 0;
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + int(random() % 40), height = 1 + int(random() % 40);
        RefPtr<Texture> texture = randomTexture(random, width, height);
        // Multiplying two unit values favours small scales while still reaching about 6.1, so
        // shrunk pictures are frequent and large ones still occur.
        const float angle = unit(random) * 6.2832f, scale = 0.1f + unit(random) * unit(random) * 6;
        // The changed sign lands in both off-diagonal entries, so it turns the picture the other
        // way and does not mirror it.
        const float cosine = std::cos(angle) * scale, sine = std::sin(angle) * scale * (random() % 5 == 0 ? -1 : 1);
        const AffineTransform placed { cosine, sine, -sine, cosine, unit(random) * kWidth, unit(random) * kHeight };
        QuadStyle style;
        style.opacity = uint8_t(random() % 3 == 0 ? 255 : 1 + random() % 255);
        style.blend = random() % 2 == 0 ? BlendMode::Additive : BlendMode::Normal;
        if (random() % 2 == 0) {
            style.tint = { uint8_t(random()), uint8_t(random()), uint8_t(random()) };
        }
        const PixelBox clip { int(random() % 40), int(random() % 30), kWidth - int(random() % 40),
            kHeight - int(random() % 30) };
        DrawOp op;
        // Quads that planQuad turns down, or plans as something other than a turned step, are
        // skipped and not counted.
        if (!planQuad(*texture, Rect(0, 0, float(width), float(height)), placed, style, clip, kHeight, op)
            || !op.turned) {
            continue;
        }
        // A kept picture's samples replace what its box held, cleared where the quad does not cover.
        op.replaces = random() % 5 == 0;
        // The whole box, or a damaged part of it.
        PixelBox area = op.box;
        if (random() % 2 == 0) {
            // Needs a box with some width and height, as the remainder would otherwise divide by
            // zero. The corner lies inside the box, so the cut area keeps at least one pixel: in a
            // box spanning columns 100 to 110, a start at 107 with 20 columns is cut to 107 to
            // 110.
            const int x = area.x0 + int(random() % uint32_t(area.x1 - area.x0));
            const int y = area.y0 + int(random() % uint32_t(area.y1 - area.y0));
            area = PixelBox { x, y, x + 1 + int(random() % 30), y + 1 + int(random() % 30) }.intersection(op.box);
        }
        Drawn quick, expected;
        quick.pixels.resize(std::size_t(kWidth) * kHeight);
        for (uint32_t& word : quick.pixels) {
            const uint32_t alpha = random() % 2 == 0 ? 255 : random() % 256;
            word
                = alpha << 24 | (random() % (alpha + 1)) << 16 | (random() % (alpha + 1)) << 8 | random() % (alpha + 1);
        }
        expected.pixels = quick.pixels;
        drawStep(op, area, quick, true);
        drawStep(op, area, expected, false);
        ++drawnSteps;
        // Walks the whole target, not just the area, so a path that writes outside its area fails
        // too.
        for (std::size_t index = 0; index < quick.pixels.size(); ++index) {
            ASSERT_EQ(quick.pixels[index], expected.pixels[index])
                << "round " << round << ", pixel " << index % kWidth << "," << index / kWidth;
        }
    }
    // Keeps the skipping above from hollowing out the test: more than 200 of the 300 rounds must
    // really have been drawn and compared.
    EXPECT_GT(drawnSteps, 200);
}

} // namespace
