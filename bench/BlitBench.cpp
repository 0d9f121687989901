// Blits at a 1536 x 2048 window. BM_TintedBlit is the makeup room's hair flash: its 1212 x 1474 window-scale copy
// tinted anew every frame and blended over the frame in one pass (blendTintedOver); BM_TintedCopyThenPixmanOver, the
// baseline, is what that took before, a tinted copy (Texture's) blended by pixman. Args: the opacity.
// BM_PixmanOverBlit, the same picture untinted by pixman's OVER, is what a plain blit costs. BM_RowCopy
// copies a box of the underlay into the frame (copyPixelRows) against BM_PixmanSrcCopy, pixman's SRC blit of the
// same box; args: width, height.
#include "bench/support/OpaqueNoise.h"
#include "engine/image/PixelRowCopy.h"
#include "engine/image/Texture.h"
#include "engine/image/TintedOver.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <pixman.h>
#include <vector>

namespace {

constexpr int kFrameWidth = 1536, kFrameHeight = 2048;
constexpr int kHairWidth = 1212, kHairHeight = 1474;

// Hair as the copy holds it: an opaque oval with a soft edge, clear around it.
engine::TexturePixels hairPixels()
{
    engine::TexturePixels pixels;
    pixels.width = kHairWidth;
    pixels.height = kHairHeight;
    pixels.argb.resize(std::size_t(kHairWidth) * kHairHeight);
    for (int y = 0; y < kHairHeight; ++y) {
        for (int x = 0; x < kHairWidth; ++x) {
            const double dx = (x - kHairWidth / 2.0) / (kHairWidth / 2.0),
                         dy = (y - kHairHeight / 2.0) / (kHairHeight / 2.0);
            const double edge = (1 - std::sqrt(dx * dx + dy * dy)) * 40;
            const uint32_t alpha = edge <= 0 ? 0 : edge >= 1 ? 255 : uint32_t(edge * 255);
            const uint32_t grey = alpha * (140 + (x * 7 + y * 3) % 60) / 255;
            pixels.argb[std::size_t(y) * kHairWidth + std::size_t(x)] = alpha << 24 | grey << 16 | grey << 8 | grey;
        }
    }
    return pixels;
}

// A grey that brightens a step every frame, as the flash does.
engine::Color3B flashTint(int64_t frame)
{
    const auto grey = uint8_t(128 + frame % 127);
    return { grey, grey, grey };
}

struct Hair {
    engine::RefPtr<engine::Texture> texture = new engine::Texture;
    std::vector<uint32_t> frame = bench::opaqueNoise(kFrameWidth, kFrameHeight);
    pixman_image_t* target
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, frame.data(), kFrameWidth * 4);
    Hair()
    {
        texture->release();
        texture->initWithPixels(hairPixels(), "hair.png");
    }
    ~Hair() { pixman_image_unref(target); }
};

void BM_TintedCopyThenPixmanOver(benchmark::State& state)
{
    Hair hair;
    const auto opacity = uint8_t(state.range(0));
    const pixman_color_t colour { 0, 0, 0, uint16_t(opacity * 257) };
    pixman_image_t* mask = opacity == 255 ? nullptr : pixman_image_create_solid_fill(&colour);
    int64_t frame = 0;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, hair.texture->getPixmanImage(flashTint(frame++)), mask, hair.target, 0,
            0, 0, 0, 160, 300, kHairWidth, kHairHeight);
        benchmark::DoNotOptimize(hair.frame.data());
    }
    if (mask) {
        pixman_image_unref(mask);
    }
}

void BM_TintedBlit(benchmark::State& state)
{
    Hair hair;
    const auto opacity = uint8_t(state.range(0));
    int64_t frame = 0;
    for (auto _ : state) {
        const engine::Color3B tint = flashTint(frame++);
        for (int row = 0; row < kHairHeight; ++row) {
            engine::blendTintedOver(hair.texture->getPixels() + std::size_t(row) * kHairWidth, kHairWidth, tint,
                opacity, hair.frame.data() + std::size_t(300 + row) * kFrameWidth + 160);
        }
        benchmark::DoNotOptimize(hair.frame.data());
    }
}

void BM_PixmanOverBlit(benchmark::State& state)
{
    Hair hair;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, hair.texture->getPixmanImage(), nullptr, hair.target, 0, 0, 0, 0, 160,
            300, kHairWidth, kHairHeight);
        benchmark::DoNotOptimize(hair.frame.data());
    }
}

// A box of an underlay-sized source into the same place of a frame, moved over the whole frame from one copy to the
// next, so its rows come from memory as a frame's damaged boxes do rather than from the last copy's cache lines.
template <bool kByPixman> void copyBox(benchmark::State& state)
{
    std::vector<uint32_t> underlay = bench::opaqueNoise(kFrameWidth, kFrameHeight), frame(underlay.size());
    const int width = int(state.range(0)), height = int(state.range(1));
    pixman_image_t* from
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, underlay.data(), kFrameWidth * 4);
    pixman_image_t* into
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, frame.data(), kFrameWidth * 4);
    const int across = kFrameWidth / width, down = kFrameHeight / height;
    int place = 0;
    for (auto _ : state) {
        const int x = place % across * width, y = place / across % down * height;
        place = (place + 1) % (across * down);
        if constexpr (kByPixman) {
            pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, into, x, y, 0, 0, x, y, width, height);
        } else {
            const std::size_t first = std::size_t(y) * kFrameWidth + std::size_t(x);
            engine::copyPixelRows(
                underlay.data() + first, kFrameWidth, frame.data() + first, kFrameWidth, width, height);
        }
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 4);
    pixman_image_unref(from);
    pixman_image_unref(into);
}

void BM_PixmanSrcCopy(benchmark::State& state) { copyBox<true>(state); }
void BM_RowCopy(benchmark::State& state) { copyBox<false>(state); }

void copySizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({ kFrameWidth, kFrameHeight })
        ->Args({ kFrameWidth, 400 })
        ->Args({ kFrameWidth, 96 })
        ->Args({ 768, 400 })
        ->Args({ 400, 300 })
        ->Args({ 200, 200 })
        ->Args({ 64, 64 });
}

} // namespace

BENCHMARK(BM_TintedCopyThenPixmanOver)->Arg(255)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TintedBlit)->Arg(255)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanOverBlit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanSrcCopy)->Apply(copySizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowCopy)->Apply(copySizes)->Unit(benchmark::kMicrosecond);
