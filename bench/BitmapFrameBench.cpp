// Bringing an Android Bitmap's buffer up to date from a 1080 x 1920 frame, against a plain memcpy of the same
// bytes (what copying the whole frame without its conversion would cost): a steady frame, a frame where a
// 200 x 200 box changed, and a frame changed everywhere.
#include "engine/render/FrameBuffer.h"
#include "hosts/android/BitmapFrame.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

void fill(engine::FrameBuffer& frame, uint32_t seed)
{
    uint32_t* pixels = frame.getPixels();
    for (int i = 0; i < kWidth * kHeight; ++i) {
        pixels[i] = 0xFF000000u | (uint32_t(i) * 2654435761u + seed) >> 8;
    }
}

void MemcpyBaseline(benchmark::State& state)
{
    std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0xFF336699u);
    std::vector<uint8_t> to(from.size() * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(to.size()));
}
BENCHMARK(MemcpyBaseline);

/// range(0): the side of the square box that changes between frames; 0 for none, kWidth for all of it.
void BitmapFrameUpdate(benchmark::State& state)
{
    const int side = int(state.range(0));
    engine::FrameBuffer frame(kWidth, kHeight);
    fill(frame, 1);
    std::vector<uint8_t> bitmap(size_t(kWidth) * kHeight * 4);
    host::BitmapFrame copier;
    copier.update(frame, bitmap.data());
    uint32_t tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++tick;
        if (side >= kWidth) {
            fill(frame, tick);
        } else {
            uint32_t* pixels = frame.getPixels();
            for (int y = 800; y < 800 + side; ++y) {
                for (int x = 400; x < 400 + side; ++x) {
                    pixels[y * kWidth + x] = 0xFF000000u | tick;
                }
            }
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(copier.update(frame, bitmap.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bitmap.size()));
}
BENCHMARK(BitmapFrameUpdate)->Arg(0)->Arg(200)->Arg(kWidth);

} // namespace
