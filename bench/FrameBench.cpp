// Whole frames of a synthetic room through the engine's frame loop and the host's way of drawing (clear, then the
// scene, into one frame buffer): a full-window backdrop, a girl of ten pictures (two turned a little), a shelf of
// twelve tools in a clipped strip that scrolls, a drag icon turned 30 degrees following a path, and 100 additive
// particles. Against the same room with every step drawn afresh each frame, as a scene switch draws it. Sizes scale
// with the window, so 1536 x 2048 draws four times the pixels. Per frame: "allocs" counts operator new, "steps" the
// drawing steps put into the frame, "repainted" the share of the window recomputed.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

std::atomic<uint64_t> allocations { 0 };

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}
// GCC cannot see that the operator new above pairs with these.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTools = 12;
constexpr int kParticles = 100;

// Soft-edged pictures with a see-through surround, like the game's props; opaque ones fill their box.
Texture* makeTexture(int width, int height, int seed, bool opaque)
{
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            const float dx = (x - width / 2.0f) / (width / 2.0f), dy = (y - height / 2.0f) / (height / 2.0f);
            const float edge = 1 - std::sqrt(dx * dx + dy * dy);
            p[0] = uint8_t(x * 3 + seed * 17);
            p[1] = uint8_t(y * 2 + seed * 31);
            p[2] = uint8_t(128 + seed * 5);
            p[3] = opaque ? 255 : uint8_t(255 * std::clamp(edge * 4, 0.0f, 1.0f));
        }
    }
    Image* image = Image::create();
    image->initWithRawData(std::move(rgba), width, height);
    return Texture::createWithImage(*image);
}

struct Room {
    int width, height;
    float unit;
    RefPtr<Scene> scene = Scene::create();
    ScrollView* shelf = nullptr;
    Sprite* dragIcon = nullptr;
    float shelfTravel = 0;

    Room(int w, int h)
        : width(w)
        , height(h)
        , unit(float(w) / 768)
    {
        const auto px = [this](float points) { return std::max(1, int(std::lround(points * unit))); };
        Sprite* backdrop = Sprite::createWithTexture(makeTexture(width, height, 1, true));
        backdrop->setAnchorPoint({ 0, 0 });
        scene->addChild(backdrop, -1);

        // The girl: body, head, hair, face parts and clothes, stacked about the window's centre.
        struct Part {
            float x, y, w, h, rotation;
        };
        const Part parts[] = { { 384, 520, 300, 560, 0 }, { 384, 760, 220, 260, 0 }, { 384, 800, 300, 320, 0 },
            { 340, 770, 50, 30, 0 }, { 428, 770, 50, 30, 0 }, { 384, 720, 60, 30, 0 }, { 384, 560, 320, 300, 0 },
            { 384, 340, 280, 260, 0 }, { 250, 560, 60, 240, 8 }, { 518, 560, 60, 240, -8 } };
        Node* girl = Node::create();
        scene->addChild(girl);
        for (int i = 0; i < 10; ++i) {
            Sprite* part = Sprite::createWithTexture(makeTexture(px(parts[i].w), px(parts[i].h), 10 + i, false));
            part->setPosition(parts[i].x * unit, parts[i].y * unit);
            part->setRotation(parts[i].rotation);
            girl->addChild(part);
        }

        // The shelf: a strip along the bottom, its tools wider than the strip so it scrolls.
        shelf = ScrollView::create(Size(float(width), 150 * unit));
        shelf->setPosition(0, 20 * unit);
        scene->addChild(shelf, 2);
        for (int i = 0; i < kTools; ++i) {
            Sprite* tool = Sprite::createWithTexture(makeTexture(px(110), px(110), 30 + i, false));
            tool->setPosition((80 + i * 130) * unit, 75 * unit);
            shelf->getContainer()->addChild(tool);
        }
        shelfTravel = (kTools * 130 + 30) * unit - float(width);

        dragIcon = Sprite::createWithTexture(makeTexture(px(130), px(130), 50, false));
        dragIcon->setRotation(30);
        scene->addChild(dragIcon, 5);

        ParticleEmitterConfig config;
        config.maxParticles = kParticles;
        config.life = 1;
        config.emissionRate = kParticles;
        config.speed = 90 * unit;
        config.speedVar = 40 * unit;
        config.angle = 90;
        config.angleVar = 60;
        config.gravity = { 0, -60 * unit };
        config.startSize = 40 * unit;
        config.startSizeVar = 12 * unit;
        config.endSize = 10 * unit;
        config.startSpinVar = 180;
        config.endSpinVar = 180;
        config.startColor = { 1, 0.85f, 0.4f, 1 };
        config.startColorVar = { 0, 0.15f, 0.3f, 0 };
        config.endColor = { 1, 0.3f, 0.6f, 0 };
        config.blend = BlendMode::Additive;
        ParticleSystem* sparkles = ParticleSystem::createWithConfig(config, makeTexture(px(32), px(32), 60, false));
        sparkles->setRandomSeed(3);
        sparkles->setPosition(560 * unit, 700 * unit);
        scene->addChild(sparkles, 4);
        AutoreleasePool::getInstance().drain();
    }

    // What a frame's touches and actions would do: the icon follows its path, the shelf glides back and forth.
    void move(uint64_t frame)
    {
        const float t = float(frame) * kFrame;
        dragIcon->setPosition((384 + 220 * std::cos(t * 1.3f)) * unit, (620 + 260 * std::sin(t * 0.9f)) * unit);
        shelf->setContentOffset({ -shelfTravel * 0.5f * (1 - std::cos(t * 0.7f)), 0 });
    }
};

void runRoomFrames(benchmark::State& state, bool drawnWhole)
{
    SceneManager& manager = SceneManager::getInstance();
    manager.end();
    Room room(int(state.range(0)), int(state.range(1)));
    FrameBuffer frameBuffer(room.width, room.height);
    RenderStats totals;
    manager.setFrameRenderer([&](Scene& scene) {
        Renderer renderer = drawnWhole ? Renderer(frameBuffer.getPixmanImage()) : Renderer(frameBuffer);
        renderer.clear({ 0, 0, 0, 255 });
        renderer.render(scene);
        renderer.finish();
        totals.drawn += renderer.getStats().drawn;
        totals.repaintedPixels += renderer.getStats().repaintedPixels;
    });
    manager.runWithScene(room.scene.get());
    uint64_t frame = 0;
    // A second of frames first: the particles reach their steady count and the kept pictures are made.
    for (; frame < 60; ++frame) {
        room.move(frame);
        manager.mainLoop(kFrame);
    }
    const uint64_t allocationsBefore = allocations.load();
    totals = {};
    for (auto _ : state) {
        room.move(frame++);
        manager.mainLoop(kFrame);
        benchmark::DoNotOptimize(std::as_const(frameBuffer).getPixels());
    }
    state.counters["allocs"]
        = benchmark::Counter(double(allocations.load() - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.counters["steps"] = benchmark::Counter(double(totals.drawn), benchmark::Counter::kAvgIterations);
    state.counters["repainted"] = benchmark::Counter(
        double(totals.repaintedPixels) / (double(room.width) * room.height), benchmark::Counter::kAvgIterations);
    manager.end();
}

void BM_RoomFrame(benchmark::State& state) { runRoomFrames(state, false); }
void BM_RoomFrameDrawnWhole(benchmark::State& state) { runRoomFrames(state, true); }

void frameSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 768, 1024 })->Args({ 1536, 2048 })->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RoomFrameDrawnWhole)->Apply(frameSizes);
BENCHMARK(BM_RoomFrame)->Apply(frameSizes);

} // namespace
