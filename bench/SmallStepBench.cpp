// Particle-sized resampled steps, drawn one by one into a 1536 x 2048 target as a frame's damaged boxes draw them:
// a few hundred pixels each, so what a step costs before its first pixel counts as much as its pixels. The kinds the
// play-through draws most: 0, spray drops (the game's drop picture shrunk, blended over, tinted and fading along
// their lives); 1, sparkles (shrunk, added, tinted, fading); 2, the drops untinted; 3, dress-up bursts (turned,
// enlarged, added, tinted, fading). BM_SmallSteps/<kind> is the renderer's way; BM_SmallStepsByPixman/<kind>, the
// baseline, the same steps by pixman alone (a target without sample memory: pixman resamples as it blends). The steps
// of 16 frames are planned first; each iteration draws one frame's. Counters: "steps" and "pixels" a frame.
#include "bench/support/GameStage.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/render/QuadPlan.h"
#include "engine/render/RenderStats.h"
#include "engine/render/StepExecution.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <pixman.h>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 1536, kHeight = 2048;
constexpr int kFrames = 16;

struct SmallKind {
    const char* picture;
    int steps;
    // The particle's side in target pixels at the start and the end of its life.
    float startSide, endSide;
    Color3B startTint, endTint;
    uint8_t startOpacity, endOpacity;
    BlendMode blend;
    bool turned;
};

// As the particle files colour and size them, at the 1536 x 2048 window.
const SmallKind kKinds[] = {
    { "particle_drop.png", 120, 21, 15, { 191, 230, 255 }, { 217, 242, 255 }, 242, 64, BlendMode::Normal, false },
    { "particle_sparkle.png", 40, 26, 6, { 204, 242, 255 }, { 230, 217, 255 }, 255, 0, BlendMode::Additive, false },
    { "particle_drop.png", 120, 21, 15, Color3B::white(), Color3B::white(), 242, 64, BlendMode::Normal, false },
    { "particle_star.png", 60, 100, 80, { 255, 190, 120 }, { 255, 230, 200 }, 230, 40, BlendMode::Additive, true },
};

uint8_t between(uint8_t from, uint8_t to, float along) { return uint8_t(std::lround(from + (to - from) * along)); }

RefPtr<Texture> loadPicture(const char* name)
{
    RefPtr<Image> image = Image::create();
    if (!image->initWithImageFile(bench::GameStage::assetFolder() + "/" + name)) {
        return nullptr;
    }
    return Texture::createWithImage(*image, name);
}

// Frame `frame`'s steps: particle i is (i + frame) / steps along its life, at a place of its own.
std::vector<DrawOp> planFrame(const SmallKind& kind, const Texture& texture, int frame, int64_t& pixels)
{
    std::vector<DrawOp> steps;
    const float pictureSide = float(std::max(texture.getPixelsWide(), texture.getPixelsHigh()));
    for (int index = 0; index < kind.steps; ++index) {
        const float along = float((index * 7 + frame) % kind.steps) / float(kind.steps);
        const float scale = (kind.startSide + (kind.endSide - kind.startSide) * along) / pictureSide;
        const float angle = kind.turned ? float(index) * 0.37f + 0.2f + float(frame) * 0.05f : 0;
        const float cosine = std::cos(angle) * scale, sine = std::sin(angle) * scale;
        const float x = float(index % 12) * kWidth / 12.0f + 40.3f + float(frame) * 1.7f;
        const float y = float(index / 12) * kHeight / 10.0f + 60.6f + float(frame) * 2.3f;
        const QuadStyle style { between(kind.startOpacity, kind.endOpacity, along),
            { between(kind.startTint.r, kind.endTint.r, along), between(kind.startTint.g, kind.endTint.g, along),
                between(kind.startTint.b, kind.endTint.b, along) },
            kind.blend };
        DrawOp op;
        if (planQuad(texture, Rect(0, 0, float(texture.getPixelsWide()), float(texture.getPixelsHigh())),
                { cosine, sine, -sine, cosine, x, y }, style, { 0, 0, kWidth, kHeight }, kHeight, op)) {
            steps.push_back(op);
            pixels += int64_t(op.box.x1 - op.box.x0) * (op.box.y1 - op.box.y0);
        }
    }
    return steps;
}

void drawSmallSteps(benchmark::State& state, bool byPixman)
{
    const SmallKind& kind = kKinds[state.range(0)];
    RefPtr<Texture> texture = loadPicture(kind.picture);
    if (!texture) {
        state.SkipWithError((std::string("no ") + kind.picture + " in the built assets").c_str());
        return;
    }
    std::vector<std::vector<DrawOp>> frames;
    int64_t pixels = 0, steps = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        frames.push_back(planFrame(kind, *texture, frame, pixels));
        steps += int64_t(frames.back().size());
    }
    std::vector<uint32_t> target(std::size_t(kWidth) * kHeight, 0xff283c50);
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
    std::vector<uint32_t> coverage, samples;
    RenderStats stats;
    StepTarget into { image, nullptr, false, &coverage, byPixman ? nullptr : &samples, &stats, byPixman };
    std::size_t frame = 0;
    for (auto _ : state) {
        for (const DrawOp& op : frames[frame]) {
            executeStep(op, op.box, into);
        }
        frame = (frame + 1) % frames.size();
        benchmark::DoNotOptimize(target.data());
    }
    state.counters["steps"] = double(steps) / kFrames;
    state.counters["pixels"] = double(pixels) / kFrames;
    pixman_image_unref(image);
}

void BM_SmallSteps(benchmark::State& state) { drawSmallSteps(state, false); }
void BM_SmallStepsByPixman(benchmark::State& state) { drawSmallSteps(state, true); }

BENCHMARK(BM_SmallStepsByPixman)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallSteps)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
