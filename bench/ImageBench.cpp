// Decoding a 512 x 512 picture through the engine's loader against libpng's simplified API on the same file.
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <png.h>
#include <unistd.h>

namespace {

constexpr int kSide = 512;

// Soft gradients with a round shape and a transparent surround compress like the game's pictures do.
const std::string& picturePath()
{
    // Runs once, on the first call. Both benchmarks call before their timed loop, so making the
    // file is not timed. The process id in the name keeps simultaneous runs apart.
    static const std::string path = [] {
        std::vector<uint8_t> rgba(std::size_t(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                uint8_t* pixel = &rgba[(std::size_t(y) * kSide + x) * 4];
                const float dx = x - kSide / 2.0f, dy = y - kSide / 2.0f;
                const float distance = std::sqrt(dx * dx + dy * dy) / (kSide / 2.0f);
                pixel[0] = uint8_t(128 + 127 * std::sin(x * 0.05f));
                pixel[1] = uint8_t(128 + 127 * std::cos(y * 0.03f));
                // At most 511 * 511 >> 10 = 255, so the cast loses nothing.
                pixel[2] = uint8_t((x * y) >> 10);
                // Opaque up to seven eighths of the radius, then falling to 0 at the rim: a
                // distance of 0.9375 gives 127. Testing for 1 first keeps negative values out of
                // the cast.
                pixel[3] = distance >= 1 ? 0 : uint8_t(255 * std::min(1.0f, (1 - distance) * 8));
            }
        }
        const std::string file = (std::filesystem::temp_directory_path()
            / ("glimmerade-imagebench-" + std::to_string(::getpid()) + ".png"))
                                     .string();
        engine::RefPtr<engine::Image> image = engine::Image::create();
        image->initWithRawData(std::move(rgba), kSide, kSide);
        if (!image->saveToFile(file)) {
            std::abort();
        }
        std::atexit([] { std::filesystem::remove(picturePath()); });
        return file;
    }();
    return path;
}

void BM_EngineImageLoad(benchmark::State& state)
{
    const std::string& path = picturePath();
    // One image is loaded again on every pass, and the reference held here is given up by
    // release() after the loop.
    engine::Image* image = new engine::Image;
    for (auto _ : state) {
        if (!image->initWithImageFile(path)) {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(image->getData());
    }
    image->release();
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_LibpngSimplifiedDecode(benchmark::State& state)
{
    const std::string& path = picturePath();
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) {
            state.SkipWithError("decode failed");
        }
        // Set after the header is read, which fills in the file's own format, and before
        // PNG_IMAGE_SIZE, which depends on it: 512 x 512 x 4 = 1,048,576 bytes.
        image.format = PNG_FORMAT_RGBA;
        // A fresh buffer per decode, like the engine's loader, so both pay for one allocation.
        pixels = std::vector<uint8_t>(PNG_IMAGE_SIZE(image));
        // Stride 0 means rows packed without gaps. No background is needed because the output
        // keeps its alpha.
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Counts decoded bytes, as the engine's benchmark does, so the two rates compare whatever the
    // compressed size.
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

BENCHMARK(BM_LibpngSimplifiedDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineImageLoad)->Unit(benchmark::kMillisecond);

} // namespace
