// Making a picture's copy at a phone's 2x window scale (Texture::getScaledCopy): a full-window backdrop of 768 x 1024
// to 1536 x 2048. BM_DoubledCopy is the fixed 2x kernel the copy uses, BM_DoubledCopyByPixman the same pixels by
// pixman's general bilinear path, the baseline. BM_TextureScaledCopy is the whole of a copy's making as a frame
// meets it: new memory, the kernel, the copy's texture. BM_TallPhoneCopy is the same backdrop's copy for a
// 1080 x 1920 window (scale 1.40625) by the upright sampler, against BM_TallPhoneCopyByPixman. BM_ParticleUpscale
// samples a 32 x 32 soft particle drawn 100 to 220 pixels wide at varying phases, as the dress-up bursts draw them,
// against BM_ParticleUpscaleByPixman. BM_ParticleOver/white:<0|1> blends the same particles (coloured, or white as the
// spa's steam is) over an opaque backdrop through an opacity, as the steam draws them, the samples never kept; against
// BM_ParticleOverByPixman, pixman's bilinear OVER through a solid mask in one pass, and
// BM_ParticleOverSampledThenPixman, the sampler's samples composited OVER by pixman.
#include "bench/support/OpaqueNoise.h"
#include "engine/image/DoubledPixels.h"
#include "engine/image/ScaledCopyPixels.h"
#include "engine/image/Texture.h"
#include "engine/image/UprightBilinear.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <pixman.h>
#include <vector>

namespace {

constexpr int kWidth = 768, kHeight = 1024;

template <bool kQuick> void copyTwice(benchmark::State& state)
{
    const std::vector<uint32_t> picture = bench::opaqueNoise(kWidth, kHeight);
    std::vector<uint32_t> copy(picture.size() * 4);
    const engine::PixelBox whole { 0, 0, 2 * kWidth, 2 * kHeight };
    for (auto _ : state) {
        if constexpr (kQuick) {
            engine::makeDoubledCopy(picture.data(), kWidth, kHeight, kWidth, whole, copy.data());
        } else {
            engine::resampleWithPixman(picture.data(), kWidth, kHeight, kWidth, 2, 2, whole, copy.data());
        }
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_DoubledCopy(benchmark::State& state) { copyTwice<true>(state); }
void BM_DoubledCopyByPixman(benchmark::State& state) { copyTwice<false>(state); }

enum class By { Engine, Pixman };

template <By kBy> void copyForTallPhone(benchmark::State& state)
{
    constexpr double kScale = 1080.0 / 768;
    const std::vector<uint32_t> picture = bench::opaqueNoise(kWidth, kHeight);
    const engine::PixelBox whole { 0, 0, 1080, 1440 };
    std::vector<uint32_t> copy(std::size_t(whole.x1) * std::size_t(whole.y1));
    for (auto _ : state) {
        if constexpr (kBy == By::Engine) {
            engine::resampleForScaledCopy(picture.data(), kWidth, kHeight, kWidth, kScale, kScale, whole, copy.data());
        } else {
            engine::resampleWithPixman(picture.data(), kWidth, kHeight, kWidth, kScale, kScale, whole, copy.data());
        }
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_TallPhoneCopy(benchmark::State& state) { copyForTallPhone<By::Engine>(state); }
void BM_TallPhoneCopyByPixman(benchmark::State& state) { copyForTallPhone<By::Pixman>(state); }

// A soft round particle, premultiplied: opaque in the middle, fading to nothing at its rim; coloured, or white as
// the steam's is.
std::vector<uint32_t> particle(int side, bool white = false)
{
    std::vector<uint32_t> pixels(std::size_t(side) * std::size_t(side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
            const double fade = std::clamp(1 - (dx * dx + dy * dy) / (side * side / 4.0), 0.0, 1.0);
            const auto alpha = uint32_t(255 * fade);
            pixels[std::size_t(y * side + x)]
                = white ? alpha * 0x01010101u : alpha << 24 | alpha << 16 | (alpha * 3 / 4) << 8 | alpha / 2;
        }
    }
    return pixels;
}

// The same 16.16 step and phase both ways, as the engine's sampler is given them.
void mapEvenly(pixman_image_t* source, int32_t step, int32_t phase)
{
    pixman_transform transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = transform.matrix[1][1] = step;
    transform.matrix[0][2] = transform.matrix[1][2] = phase;
    pixman_image_set_transform(source, &transform);
}

template <By kBy> void upscaleParticles(benchmark::State& state)
{
    constexpr int kSide = 32;
    const std::vector<uint32_t> pixels = particle(kSide);
    std::vector<uint32_t> samples(220 * 220);
    pixman_image_t* source
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, const_cast<uint32_t*>(pixels.data()), kSide * 4);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    int64_t sampled = 0;
    for (auto _ : state) {
        for (int size = 100; size <= 220; size += 20) {
            // Placed off whole pixels, as a moving particle is.
            const int32_t step = kSide * 65536 / size, phase = size * 977 % 65536;
            const engine::PixelBox box { 0, 0, size, size };
            if constexpr (kBy == By::Engine) {
                engine::sampleUprightBilinear(
                    { pixels.data(), kSide, kSide, kSide }, { step, phase, step, phase }, box, samples.data());
            } else {
                mapEvenly(source, step, phase);
                pixman_image_t* target
                    = pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, samples.data(), size * 4);
                pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, size, size);
                pixman_image_unref(target);
            }
            benchmark::DoNotOptimize(samples.data());
            sampled += int64_t(size) * size;
        }
    }
    pixman_image_unref(source);
    state.counters["ns/px"]
        = benchmark::Counter(double(sampled), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

enum class Over { Engine, SampledThenPixman, Pixman };

template <Over kBy> void blendParticles(benchmark::State& state)
{
    constexpr int kSide = 32, kLargest = 220;
    const std::vector<uint32_t> pixels = particle(kSide, state.range(0) == 1);
    const std::vector<uint32_t> backdrop = bench::opaqueNoise(kLargest, kLargest);
    std::vector<uint32_t> target = backdrop, samples(std::size_t(kLargest) * kLargest);
    pixman_image_t* source
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, const_cast<uint32_t*>(pixels.data()), kSide * 4);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    pixman_image_t* into = pixman_image_create_bits(PIXMAN_a8r8g8b8, kLargest, kLargest, target.data(), kLargest * 4);
    engine::UprightBilinearSampler sampler;
    int64_t blended = 0;
    for (auto _ : state) {
        for (int size = 100; size <= kLargest; size += 20) {
            const int32_t step = kSide * 65536 / size, phase = size * 977 % 65536;
            // Steam fades as it rises: each particle its own opacity.
            const auto opacity = uint32_t(40 + size % 200);
            const pixman_color_t color { 0, 0, 0, uint16_t(opacity * 257) };
            pixman_image_t* mask = pixman_image_create_solid_fill(&color);
            if constexpr (kBy == Over::Engine) {
                sampler.plan({ pixels.data(), kSide, kSide, kSide }, { step, phase, step, phase }, 0, size);
                sampler.blendRows(0, size, target.data(), kLargest, opacity * 0x01010101u, engine::PixelOperator::Over);
            } else if constexpr (kBy == Over::SampledThenPixman) {
                engine::sampleUprightBilinear({ pixels.data(), kSide, kSide, kSide }, { step, phase, step, phase },
                    { 0, 0, size, size }, samples.data());
                pixman_image_t* sampled
                    = pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, samples.data(), size * 4);
                pixman_image_composite32(PIXMAN_OP_OVER, sampled, mask, into, 0, 0, 0, 0, 0, 0, size, size);
                pixman_image_unref(sampled);
            } else {
                mapEvenly(source, step, phase);
                pixman_image_composite32(PIXMAN_OP_OVER, source, mask, into, 0, 0, 0, 0, 0, 0, size, size);
            }
            pixman_image_unref(mask);
            benchmark::DoNotOptimize(target.data());
            blended += int64_t(size) * size;
        }
        // The same backdrop under every round, so each round blends the same pixels.
        state.PauseTiming();
        target = backdrop;
        state.ResumeTiming();
    }
    pixman_image_unref(into);
    pixman_image_unref(source);
    state.counters["ns/px"]
        = benchmark::Counter(double(blended), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ParticleUpscale(benchmark::State& state) { upscaleParticles<By::Engine>(state); }
void BM_ParticleOver(benchmark::State& state) { blendParticles<Over::Engine>(state); }
void BM_ParticleOverSampledThenPixman(benchmark::State& state) { blendParticles<Over::SampledThenPixman>(state); }
void BM_ParticleOverByPixman(benchmark::State& state) { blendParticles<Over::Pixman>(state); }
void BM_ParticleUpscaleByPixman(benchmark::State& state) { upscaleParticles<By::Pixman>(state); }

void BM_TextureScaledCopy(benchmark::State& state)
{
    engine::TexturePixels pixels;
    pixels.width = kWidth;
    pixels.height = kHeight;
    pixels.argb = bench::opaqueNoise(kWidth, kHeight);
    pixels.opaque = true;
    for (auto _ : state) {
        // A new texture each time, since a texture keeps its copy.
        state.PauseTiming();
        engine::RefPtr<engine::Texture> texture = new engine::Texture;
        texture->release();
        texture->initWithPixels(pixels, "backdrop.png");
        state.ResumeTiming();
        benchmark::DoNotOptimize(texture->getScaledCopy({ 0, 0, kWidth, kHeight }, 2, 2).texture);
        state.PauseTiming();
        texture.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_DoubledCopyByPixman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubledCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureScaledCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TallPhoneCopyByPixman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TallPhoneCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleUpscaleByPixman)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleUpscale)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleOverByPixman)->ArgName("white")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleOverSampledThenPixman)->ArgName("white")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleOver)->ArgName("white")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
