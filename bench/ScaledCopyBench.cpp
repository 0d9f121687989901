// Making a picture's copy at a phone's 2x window scale (Texture::getScaledCopy): a full-window backdrop of 768 x 1024
// to 1536 x 2048. BM_DoubledCopy is the fixed 2x kernel the copy uses, BM_DoubledCopyByPixman the same pixels by
// pixman's general bilinear path, the baseline. BM_TextureScaledCopy is the whole of a copy's making as a frame
// meets it: new memory, the kernel, the copy's texture.
#include "engine/image/ScaledCopyPixels.h"
#include "engine/image/Texture.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 768, kHeight = 1024;

std::vector<uint32_t> backdrop()
{
    std::vector<uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        pixels[index] = 0xff000000u | uint32_t(index * 2654435761u >> 8 & 0xffffff);
    }
    return pixels;
}

template <bool kQuick> void copyTwice(benchmark::State& state)
{
    const std::vector<uint32_t> picture = backdrop();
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

void BM_TextureScaledCopy(benchmark::State& state)
{
    engine::TexturePixels pixels;
    pixels.width = kWidth;
    pixels.height = kHeight;
    pixels.argb = backdrop();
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
