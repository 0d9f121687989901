/*
 * Compares two ways of drawing an unturned, bilinearly sampled step: sampling into scratch memory
 * and then blending, or one pass by pixman. Each StepCase fixes the blend, opacity, tint and kind
 * of picture, and pictureOf makes a small texture to suit. The test then fills in a DrawOp by hand
 * for each round, with a random frame, scale, offset and box, and runs executeStep on two copies
 * of one backdrop. The copies must end up equal in every word.
 */
#include "TestTextures.h"
#include "engine/render/RenderStats.h"
#include "engine/render/StepExecution.h"

#include <gtest/gtest.h>
#include <ostream>
#include <pixman.h>
#include <random>
#include <vector>

namespace {

using namespace engine;

// The numeric value goes into the test's random seed, so reordering the entries changes the
// pictures and steps a case draws.
enum class Picture {
    Noise,
    Opaque,
    /// Clear round its middle and along a few whole rows and columns, as a soft particle is: the blending skips what
    /// it finds clear.
    SoftEdged,
    /// White, each pixel's four channels equal, as the steam's puff is: blended one lane a pixel.
    White,
    WhiteSoftEdged,
};

// The cases are brace-initialised by position, so the field order matters. The last two fields may
// be left out, but a case that names a picture has to spell out replaces as well.
struct StepCase {
    const char* name;
    BlendMode blend;
    uint8_t opacity;
    Color3B tint;
    /// Sets its pixels, as a kept picture's making does.
    bool replaces = false;
    Picture picture = Picture::Noise;
};

std::vector<uint8_t> pictureOf(Picture picture, int width, int height, std::mt19937& random)
{
    std::vector<uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            // Offsets of the pixel's centre from the picture's centre, as fractions of its size.
            // The limit 0.16 is 0.4 squared, so soft-edged pictures are clear outside an ellipse
            // reaching 0.4 of the width and height. Near the middle row of a 40 pixel wide
            // picture, x = 3 gives dx = -0.4125 and is clear, while x = 4 gives -0.3875 and is
            // kept.
            const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
            const bool softEdged = picture == Picture::SoftEdged || picture == Picture::WhiteSoftEdged;
            const bool white = picture == Picture::White || picture == Picture::WhiteSoftEdged;
            const bool clear = softEdged && (dx * dx + dy * dy > 0.16 || y % 11 == 5 || x % 13 == 7 || x % 13 == 8);
            // Clear wins over everything else. Opaque pictures then get 255 throughout; in the
            // others about a third of the remaining pixels are opaque and the rest take any alpha.
            pixel[3] = clear ? 0 : picture == Picture::Opaque || random() % 3 == 0 ? 255 : uint8_t(random() % 256);
            for (int channel = 0; channel < 3; ++channel) {
                // White holds the colour at 255 whatever the alpha, so the four channels become
                // equal once colour is multiplied by alpha: alpha 100 gives 100 in each.
                pixel[channel] = white ? 255 : uint8_t(random());
            }
        }
    }
    return rgba;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// StepCase; failures then show the case's name and not its raw bytes.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class UprightSteps : public ::testing::TestWithParam<StepCase> { };

// Without scratch memory for samples a step is drawn by pixman in one pass: the reference for the engine's sampler
// followed by blending its samples, over random frames of a texture, scales, mirrors and phases, in boxes wide and
// tall enough to be sampled and blended in several bands of rows.
TEST_P(UprightSteps, DrawLikePixmansOwnPass_WhenSampledFirst)
{
    const StepCase& c = GetParam();
    constexpr int kSize = 256;
    // Tint and replaces are not part of the seed, so Over and Sets, which differ only in replaces,
    // draw the same picture with the same steps.
    std::mt19937 random(uint32_t(c.opacity) * 31 + uint32_t(c.blend) + 7 * uint32_t(c.picture));
    RefPtr<Texture> texture = textureOf(pictureOf(c.picture, 40, 30, random), 40, 30);
    std::vector<uint32_t> backdrop(std::size_t(kSize) * kSize);
    for (uint32_t& word : backdrop) {
        const uint32_t alpha = random() % 256;
        word = alpha << 24 | (random() % (alpha + 1)) << 16 | (random() % (alpha + 1)) << 8 | random() % (alpha + 1);
    }
    for (int round = 0; round < 60; ++round) {
        DrawOp op;
        op.kind = DrawOp::Kind::Bilinear;
        op.blend = c.blend;
        op.opacity = c.opacity;
        op.tint = c.tint;
        op.replaces = c.replaces;
        op.texture = texture.get();
        op.left = int(random() % 10);
        op.top = int(random() % 10);
        // Keeps the frame inside the 40 by 30 texture: with left at 9 the width is 1 to 31. Frames
        // smaller than the texture have foreign pixels beside them, which would show up if
        // sampling ran past the frame's edge.
        op.width = 1 + int(random() % uint32_t(40 - op.left));
        op.height = 1 + int(random() % uint32_t(30 - op.top));
        const auto step = [&] {
            // Half of them stretched more than twice, as particles are.
            const auto fixed = int32_t(random() % (random() % 2 == 0 ? 28000 : 200000)) + 4000;
            return random() % 3 == 0 ? -fixed : fixed;
        };
        op.fixed[0][0] = step();
        op.fixed[1][1] = step();
        // Offsets of up to about 15 picture pixels either way, with arbitrary fractions, so boxes
        // also begin outside the frame.
        op.fixed[0][2] = int32_t(random() % 2000000) - 1000000;
        op.fixed[1][2] = int32_t(random() % 2000000) - 1000000;
        const int x0 = int(random() % 120), y0 = int(random() % 120);
        // The box holds at least one pixel and ends at kSize at the latest: x0 = 119 leaves a
        // width of 1 to 137.
        op.box
            = { x0, y0, x0 + 1 + int(random() % uint32_t(kSize - x0)), y0 + 1 + int(random() % uint32_t(kSize - y0)) };
        op.reach = op.box;

        std::vector<uint32_t> sampledFirst = backdrop, byPixman = backdrop, samples, coverage;
        RenderStats stats;
        pixman_image_t* first = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, sampledFirst.data(), kSize * 4);
        pixman_image_t* reference = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, byPixman.data(), kSize * 4);
        // Only the first target gets sample memory; the second has a null pointer there and its
        // last flag set, which makes it the pixman reference.
        StepTarget withSamples { first, nullptr, false, &coverage, &samples, &stats };
        StepTarget inOnePass { reference, nullptr, false, &coverage, nullptr, &stats, true };
        executeStep(op, op.box, withSamples);
        executeStep(op, op.box, inOnePass);
        pixman_image_unref(first);
        pixman_image_unref(reference);
        // Comparing whole targets also catches writes outside op.box.
        ASSERT_EQ(sampledFirst, byPixman)
            << "round " << round << ", frame " << op.left << "," << op.top << " " << op.width << "x" << op.height
            << ", steps " << op.fixed[0][0] << "," << op.fixed[1][1];
    }
}

// Opacities 0, 1, 128 and 255 cover the ends and middle of the range. The Sets cases matter most
// with soft edges: leaving the target alone under a clear sample is right when blending, but a
// replacing step must not let the old backdrop show through. Names become part of the test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UprightSteps,
    ::testing::Values(StepCase { "Over", BlendMode::Normal, 255, Color3B::white() },
        StepCase { "OverFaded", BlendMode::Normal, 141, Color3B::white() },
        StepCase { "OverTintedAndFaded", BlendMode::Normal, 77, { 250, 120, 30 } },
        StepCase { "Added", BlendMode::Additive, 255, Color3B::white() },
        StepCase { "AddedTintedAndFaded", BlendMode::Additive, 200, { 40, 255, 160 } },
        StepCase { "Sets", BlendMode::Normal, 255, Color3B::white(), true },
        StepCase { "OverClearly", BlendMode::Normal, 0, Color3B::white() },
        StepCase { "OverBarely", BlendMode::Normal, 1, Color3B::white() },
        StepCase { "OverHalf", BlendMode::Normal, 128, Color3B::white() },
        StepCase { "OverOpaquePicture", BlendMode::Normal, 255, Color3B::white(), false, Picture::Opaque },
        StepCase { "OverOpaquePictureHalf", BlendMode::Normal, 128, Color3B::white(), false, Picture::Opaque },
        StepCase { "OverSoftEdged", BlendMode::Normal, 255, Color3B::white(), false, Picture::SoftEdged },
        StepCase { "OverSoftEdgedHalf", BlendMode::Normal, 128, Color3B::white(), false, Picture::SoftEdged },
        StepCase { "AddedSoftEdgedHalf", BlendMode::Additive, 128, Color3B::white(), false, Picture::SoftEdged },
        StepCase { "SetsSoftEdged", BlendMode::Normal, 255, Color3B::white(), true, Picture::SoftEdged },
        StepCase { "OverWhite", BlendMode::Normal, 255, Color3B::white(), false, Picture::White },
        StepCase { "OverWhiteHalf", BlendMode::Normal, 128, Color3B::white(), false, Picture::White },
        StepCase { "OverWhiteSoftEdgedBarely", BlendMode::Normal, 1, Color3B::white(), false, Picture::WhiteSoftEdged },
        StepCase {
            "OverWhiteSoftEdgedFaded", BlendMode::Normal, 141, Color3B::white(), false, Picture::WhiteSoftEdged },
        StepCase {
            "AddedWhiteSoftEdgedFaded", BlendMode::Additive, 141, Color3B::white(), false, Picture::WhiteSoftEdged },
        StepCase { "AddedWhiteTinted", BlendMode::Additive, 200, { 40, 255, 160 }, false, Picture::White },
        StepCase { "SetsWhiteSoftEdged", BlendMode::Normal, 255, Color3B::white(), true, Picture::WhiteSoftEdged }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
