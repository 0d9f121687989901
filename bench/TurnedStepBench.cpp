// Pictures turned off the axes, drawn step by step into a 1536 x 2048 target as a frame's damaged boxes draw them:
// the game's turned kinds (particle bursts added with a tint and an opacity, soft pictures blended over enlarged,
// at about their size, shrunk). BM_TurnedSteps/<kind> is the renderer's way; BM_TurnedStepsByPixman/<kind>, the
// baseline, the same steps by pixman's general transformed path through the same coverage mask (a target without
// sample memory). Counter "pixels": target pixels of the steps' boxes a draw.
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/render/QuadPlan.h"
#include "engine/render/RenderStats.h"
#include "engine/render/StepExecution.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <pixman.h>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 1536, kHeight = 2048;
constexpr int kSteps = 48;

struct TurnedKind {
    int side;
    float scale;
    QuadStyle style;
};

// Sides and scales as the play-through meets them.
TurnedKind kindOf(int index)
{
    switch (index) {
    case 0: // dress-up bursts
        return { 32, 3.2f, { 200, { 255, 190, 120 }, BlendMode::Additive } };
    case 1: // the start screen's turning sprite, soft particles
        return { 48, 4.5f, { 190, Color3B::white(), BlendMode::Normal } };
    case 2:
        return { 160, 1.4f, { 255, Color3B::white(), BlendMode::Normal } };
    default:
        return { 256, 0.6f, { 230, Color3B::white(), BlendMode::Normal } };
    }
}

RefPtr<Texture> softPicture(int side)
{
    std::vector<uint8_t> rgba(std::size_t(side) * std::size_t(side) * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* pixel = &rgba[(std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4];
            const float dx = float(x) - side / 2.0f, dy = float(y) - side / 2.0f;
            const float edge = 1 - std::sqrt(dx * dx + dy * dy) / (side / 2.0f);
            pixel[0] = uint8_t(x * 5);
            pixel[1] = uint8_t(y * 3);
            pixel[2] = 200;
            pixel[3] = uint8_t(255 * std::clamp(edge * 3, 0.0f, 1.0f));
        }
    }
    RefPtr<Image> image = Image::create();
    image->initWithRawData(std::move(rgba), side, side);
    return Texture::createWithImage(*image);
}

void drawTurnedSteps(benchmark::State& state, bool byPixman)
{
    const TurnedKind kind = kindOf(int(state.range(0)));
    RefPtr<Texture> texture = softPicture(kind.side);
    std::vector<DrawOp> steps;
    int64_t pixels = 0;
    for (int index = 0; index < kSteps; ++index) {
        const float angle = float(index) * 0.37f + 0.2f, scale = kind.scale * (1 + 0.01f * float(index % 7));
        const float cosine = std::cos(angle) * scale, sine = std::sin(angle) * scale;
        const float x = float(index % 8) * kWidth / 8.0f + 90.3f, y = float(index / 8) * kHeight / 6.0f + 130.7f;
        const AffineTransform placed { cosine, sine, -sine, cosine, x, y };
        DrawOp op;
        if (planQuad(*texture, Rect(0, 0, float(kind.side), float(kind.side)), placed, kind.style,
                { 0, 0, kWidth, kHeight }, kHeight, op)
            && op.turned) {
            steps.push_back(op);
            pixels += int64_t(op.box.x1 - op.box.x0) * (op.box.y1 - op.box.y0);
        }
    }
    if (steps.empty()) {
        state.SkipWithError("no turned steps");
        return;
    }
    std::vector<uint32_t> frame(std::size_t(kWidth) * kHeight, 0xff283c50);
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
    std::vector<uint32_t> coverage, samples;
    RenderStats stats;
    StepTarget target { image, nullptr, false, &coverage, byPixman ? nullptr : &samples, &stats, byPixman };
    for (auto _ : state) {
        for (const DrawOp& op : steps) {
            executeStep(op, op.box, target);
        }
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["pixels"] = double(pixels);
    pixman_image_unref(image);
}

void BM_TurnedSteps(benchmark::State& state) { drawTurnedSteps(state, false); }
void BM_TurnedStepsByPixman(benchmark::State& state) { drawTurnedSteps(state, true); }

// 0: added, tinted, fading, enlarged over 2; 1: over, fading, enlarged over 2; 2: over, enlarged; 3: over, shrunk.
BENCHMARK(BM_TurnedStepsByPixman)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedSteps)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
