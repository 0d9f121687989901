// One paint tick on a 512 x 512 canvas (100 brush circles of radius 30 for copy and clear, 50 for cover) and the
// texture refresh of that canvas, each against a memcpy of the bytes it paints or converts.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/paint/DrawImageManager.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSide = 512;
constexpr int kRadius = 30;
constexpr float kTick = 0.05f;

// Pixels strictly inside a brush circle of kRadius: what one circle away from the edges paints.
int64_t pixelsPerCircle()
{
    int64_t count = 0;
    for (int dy = -kRadius; dy <= kRadius; ++dy) {
        for (int dx = -kRadius; dx <= kRadius; ++dx) {
            count += dx * dx + dy * dy < kRadius * kRadius;
        }
    }
    return count;
}

void writePicture(const std::filesystem::path& path, uint32_t seed)
{
    std::vector<uint8_t> rgba(std::size_t(kSide) * kSide * 4);
    for (std::size_t index = 0; index < rgba.size(); ++index) {
        rgba[index] = uint8_t((index * 2654435761u + seed) >> 13);
    }
    engine::RefPtr<engine::Image> image = engine::Image::create();
    image->initWithRawData(std::move(rgba), kSide, kSide);
    if (!image->saveToFile(path.string())) {
        std::abort();
    }
}

// A running scene with the paint manager in it, a layer sprite, and a canvas and a paint picture on disk.
struct PaintStage {
    PaintStage()
        : folder(std::filesystem::temp_directory_path() / ("glimmerade-paintbench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
        writePicture(folder / "canvas.png", 1);
        writePicture(folder / "paint.png", 2);
        engine::FileUtils::getInstance().setAssetRoot(folder.string());
        engine::Scene* scene = engine::Scene::create();
        engine::SceneManager::getInstance().replaceScene(scene);
        engine::SceneManager::getInstance().mainLoop(1.0f / 60);
        manager = DrawImageManager::getInstance();
        sprite = engine::Sprite::create();
        scene->addChild(sprite);
    }
    ~PaintStage()
    {
        engine::SceneManager::getInstance().end();
        std::filesystem::remove_all(folder);
    }

    /// Queues `circles` brushes spread over the canvas, none touching its edges.
    void queueCircles(int circles) const
    {
        for (int index = 0; index < circles; ++index) {
            manager->decodePointVector({ float(40 + index * 97 % 432), float(40 + index * 61 % 432) });
        }
    }

    std::filesystem::path folder;
    DrawImageManager* manager = nullptr;
    engine::Sprite* sprite = nullptr;
};

PaintStage& stage()
{
    static PaintStage paintStage;
    return paintStage;
}

void BM_MemcpyOfPaintedBytes(benchmark::State& state)
{
    const auto bytes = std::size_t(state.range(0) * pixelsPerCircle() * 4);
    std::vector<uint8_t> from(bytes, 1);
    std::vector<uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

// The tick with no draw sprite: painting only.
void BM_PaintTick(benchmark::State& state)
{
    const auto kind = DRAWTYPE(state.range(0));
    const int circles = kind == DRAWTYPE_COVER ? 50 : 100;
    PaintStage& paint = stage();
    paint.manager->addDrawImage(nullptr, "canvas.png", "paint.png", "", kind, kRadius, false);
    for (auto _ : state) {
        paint.queueCircles(circles);
        paint.manager->update(kTick);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * circles * pixelsPerCircle() * 4);
}

void BM_MemcpyOfCanvas(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(kSide) * kSide * 4;
    std::vector<uint8_t> from(bytes, 1);
    std::vector<uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

// A new premultiplied texture from the whole canvas on the sprite; the drain frees the one it replaces, as the
// frame's end does. The sprite is emptied first: while it shows the manager's last texture of the canvas, a refresh
// converts only what was written since, which here is nothing.
void BM_TextureRefresh(benchmark::State& state)
{
    PaintStage& paint = stage();
    paint.manager->addDrawImage(paint.sprite, "canvas.png", "paint.png", "", DRAWTYPE_COPY, kRadius, false);
    paint.queueCircles(1);
    paint.manager->update(kTick);
    for (auto _ : state) {
        paint.sprite->setTexture(nullptr);
        paint.manager->addSpriteTexture();
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

// What one changing tick costs the frame: painting, the refresh and freeing the old texture.
void BM_PaintTickWithRefresh(benchmark::State& state)
{
    const auto kind = DRAWTYPE(state.range(0));
    const int circles = kind == DRAWTYPE_COVER ? 50 : 100;
    PaintStage& paint = stage();
    paint.manager->addDrawImage(paint.sprite, "canvas.png", "paint.png", "", kind, kRadius, false);
    for (auto _ : state) {
        paint.queueCircles(circles);
        paint.manager->update(kTick);
        engine::AutoreleasePool::getInstance().drain();
    }
}

} // namespace

BENCHMARK(BM_MemcpyOfPaintedBytes)->Arg(100)->Arg(50);
BENCHMARK(BM_PaintTick)->Arg(DRAWTYPE_COPY)->Arg(DRAWTYPE_CLEAR)->Arg(DRAWTYPE_COVER);
BENCHMARK(BM_MemcpyOfCanvas);
BENCHMARK(BM_TextureRefresh);
BENCHMARK(BM_PaintTickWithRefresh)->Arg(DRAWTYPE_COPY)->Arg(DRAWTYPE_CLEAR)->Arg(DRAWTYPE_COVER);
