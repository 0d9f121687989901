// Each room standing idle at 1536 x 2048 once its opening moves have played out, untouched: frames that change little
// or nothing, as most frames of a play do, so their time is mostly a frame's fixed work (the walk of the scene, the
// recording of its steps, their diff with the last frame) on top of the room's own updates. BM_IdleRoomFrame/<room>:
// drawn by the engine's renderer into a frame buffer, as a host draws a frame. The baseline,
// BM_IdleRoomFrameDrawnWhole/<room>: the same frames with every step drawn whole by plain pixman. Counters per frame:
// "steps" recorded, "drawn" drawn.
#include "bench/support/GameStage.h"
#include "engine/draw/DrawTree.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <utility>

namespace {

constexpr int kWidth = 1536, kHeight = 2048;
// The room's opening scroll, effects and prompts have ended by then.
constexpr int kSettleFrames = 600;

void runIdleRoom(benchmark::State& state, bool drawnWhole)
{
    bench::GameStage stage(engine::Size(kWidth, kHeight), houseType(state.range(0)));
    engine::FrameBuffer frameBuffer(kWidth, kHeight);
    engine::RenderStats totals;
    auto& scenes = engine::SceneManager::getInstance();
    scenes.setFrameRenderer([&](engine::Scene& scene) {
        engine::Renderer renderer
            = drawnWhole ? engine::Renderer(frameBuffer.getPixmanImage()) : engine::Renderer(frameBuffer);
        renderer.clear({ 0, 0, 0, 255 });
        engine::drawTree(renderer, scene);
        renderer.finish();
        totals.blits += renderer.getStats().blits;
        totals.transformed += renderer.getStats().transformed;
        totals.drawn += renderer.getStats().drawn;
    });
    stage.launch();
    stage.stepFrames(kSettleFrames);
    totals = {};
    for (auto _ : state) {
        stage.stepFrames(1);
        benchmark::DoNotOptimize(std::as_const(frameBuffer).getPixels());
    }
    scenes.setFrameRenderer({});
    state.counters["steps"]
        = benchmark::Counter(double(totals.blits + totals.transformed), benchmark::Counter::kAvgIterations);
    state.counters["drawn"] = benchmark::Counter(double(totals.drawn), benchmark::Counter::kAvgIterations);
}

void BM_IdleRoomFrame(benchmark::State& state) { runIdleRoom(state, false); }
void BM_IdleRoomFrameDrawnWhole(benchmark::State& state) { runIdleRoom(state, true); }

BENCHMARK(BM_IdleRoomFrameDrawnWhole)->DenseRange(HOUSE_MAKEUP, HOUSE_SHOW)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleRoomFrame)->DenseRange(HOUSE_MAKEUP, HOUSE_SHOW)->Unit(benchmark::kMicrosecond);

} // namespace
