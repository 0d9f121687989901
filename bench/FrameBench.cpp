// Whole frames of the synthetic room (tests/support/SyntheticRoom.h: backdrop, girl, pots, a scrolling shelf, a drag
// icon following a path and 100 additive particles) through the engine's frame loop and the host's way of drawing
// (clear, then the scene, into one frame buffer). Against the same room with every step drawn afresh each frame, as
// a scene switch draws it. Sizes scale with the window, so 1536 x 2048 draws four times the pixels. Per frame:
// "allocs" counts operator new, "steps" the drawing steps put into the frame, "repainted" the share of the window
// recomputed.
#include "engine/draw/DrawTree.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/CountedAllocations.h"
#include "tests/support/SyntheticRoom.h"

#include <benchmark/benchmark.h>
#include <utility>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

void runRoomFrames(benchmark::State& state, bool drawnWhole)
{
    SceneManager& manager = SceneManager::getInstance();
    manager.end();
    SyntheticRoom room(int(state.range(0)), int(state.range(1)));
    FrameBuffer frameBuffer(room.width(), room.height());
    RenderStats totals;
    manager.setFrameRenderer([&](Scene& scene) {
        Renderer renderer = drawnWhole ? Renderer(frameBuffer.getPixmanImage()) : Renderer(frameBuffer);
        renderer.clear({ 0, 0, 0, 255 });
        drawTree(renderer, scene);
        renderer.finish();
        totals.drawn += renderer.getStats().drawn;
        totals.repaintedPixels += renderer.getStats().repaintedPixels;
    });
    manager.runWithScene(&room.scene());
    uint64_t frame = 0;
    // A second of frames first: the particles reach their steady count and the kept pictures are made.
    for (; frame < 60; ++frame) {
        room.move(frame);
        manager.mainLoop(kFrame);
    }
    const uint64_t allocationsBefore = countedAllocations();
    totals = {};
    for (auto _ : state) {
        room.move(frame++);
        manager.mainLoop(kFrame);
        benchmark::DoNotOptimize(std::as_const(frameBuffer).getPixels());
    }
    state.counters["allocs"]
        = benchmark::Counter(double(countedAllocations() - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.counters["steps"] = benchmark::Counter(double(totals.drawn), benchmark::Counter::kAvgIterations);
    state.counters["repainted"] = benchmark::Counter(
        double(totals.repaintedPixels) / (double(room.width()) * room.height()), benchmark::Counter::kAvgIterations);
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
