// Every frame of the whole play-through (hosts/headless/scripts/playthrough.jsonl, its points scaled to the window)
// played in this process on the headless host, each frame drawn into a frame buffer and paced at 60 a second as a
// host with a window runs them (so work done behind the logo and the loading pictures has its real time), at
// 768 x 1024 and 1536 x 2048; some two and a half minutes a size. The time column is the longest frame's engine work
// (input, update, timers and drawing, without the headless host's wait for picture writes, which a windowed host does
// not wait for; the photo's write alongside frames is PhotoBench's). Against the 33 ms budget of a frame: counter
// "goal_share" is the longest over 33 ms. Counters: "frames", "median_ms", "p99_ms", "over_8ms" (frames over half an
// interval), "over_16ms" and "over_33ms" (frames longer than one or two 60 Hz intervals), "longest_at_s" (the game time
// of the longest frame) and "longest_room" (the room shown or being switched to then, 0 for the start screen).
// GLIMMERADE_FRAME_REPORT=N lists the N longest.
#include "bench/support/GameStage.h"
#include "bench/support/PlaythroughScript.h"
#include "engine/draw/DrawTree.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/GameScene.h"
#include "hosts/common/Script.h"
#include "hosts/headless/ScriptRunner.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kBudgetSeconds = 0.033;

struct FrameRecord {
    double seconds = 0;
    double gameTime = 0;
    int room = HOUSE_NONE;
};

bool shorter(const FrameRecord& a, const FrameRecord& b) { return a.seconds < b.seconds; }

// GLIMMERADE_FRAME_REPORT=N lists the N longest frames on standard error, to find what makes them long.
void reportLongest(std::vector<FrameRecord> frames)
{
    const char* wanted = std::getenv("GLIMMERADE_FRAME_REPORT");
    const auto count = std::min(frames.size(), std::size_t(wanted ? std::max(0, std::atoi(wanted)) : 0));
    std::partial_sort(frames.begin(), frames.begin() + std::ptrdiff_t(count), frames.end(),
        [](const FrameRecord& a, const FrameRecord& b) { return shorter(b, a); });
    for (std::size_t index = 0; index < count; ++index) {
        std::fprintf(stderr, "%8.2f ms at %8.3f s, room %d\n", frames[index].seconds * 1e3, frames[index].gameTime,
            frames[index].room);
    }
}

double quantile(std::vector<double> values, double share)
{
    if (values.empty()) {
        return 0;
    }
    const auto at = values.begin() + std::ptrdiff_t(share * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void BM_PlaythroughLongestFrame(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    host::ScriptError scriptError;
    const auto script = host::Script::load(bench::scaledPlaythroughScript(width), scriptError);
    if (!script) {
        state.SkipWithError(("the play-through script does not read: " + scriptError.message).c_str());
        return;
    }
    // The script's shots and dumps are written relative to the working folder.
    std::filesystem::current_path(bench::GameStage::scratchFolder());
    std::vector<FrameRecord> frames;
    for (auto _ : state) {
        frames.clear();
        bench::GameStage stage(engine::Size(float(width), float(height)), HOUSE_NONE);
        engine::FrameBuffer frameBuffer(width, height);
        auto& scenes = engine::SceneManager::getInstance();
        scenes.setFrameRenderer([&frameBuffer](engine::Scene& scene) {
            engine::Renderer renderer(frameBuffer);
            renderer.clear({ 0, 0, 0, 255 });
            engine::drawTree(renderer, scene);
            renderer.finish();
        });
        stage.launch();
        host::ScriptRunner runner(stage.host(), *script, "playthrough");
        std::string error;
        auto due = std::chrono::steady_clock::now();
        while (!runner.isFinished()) {
            std::this_thread::sleep_until(due);
            // A frame held up by writing a shot is not caught up on: the next one is simply late, as on a screen.
            due = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
            if (!runner.playFrame(error)) {
                break;
            }
            frames.push_back(
                { stage.host().getLastFrameWorkSeconds(), stage.host().getTime(), GameScene::_houseIndex });
        }
        scenes.setFrameRenderer({});
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto longest = std::max_element(frames.begin(), frames.end(), shorter);
        state.SetIterationTime(longest == frames.end() ? 0 : longest->seconds);
    }
    std::vector<double> seconds;
    for (const FrameRecord& frame : frames) {
        seconds.push_back(frame.seconds);
    }
    const auto longest = std::max_element(frames.begin(), frames.end(), shorter);
    if (longest == frames.end()) {
        return;
    }
    const auto over = [&seconds](double limit) {
        return double(std::count_if(seconds.begin(), seconds.end(), [limit](double s) { return s > limit; }));
    };
    reportLongest(frames);
    state.counters["frames"] = double(frames.size());
    state.counters["median_ms"] = quantile(seconds, 0.5) * 1e3;
    state.counters["p99_ms"] = quantile(seconds, 0.99) * 1e3;
    state.counters["over_8ms"] = over(0.008);
    state.counters["over_16ms"] = over(1.0 / 60);
    state.counters["over_33ms"] = over(kBudgetSeconds);
    state.counters["longest_at_s"] = longest->gameTime;
    state.counters["longest_room"] = double(longest->room);
    state.counters["goal_share"] = longest->seconds / kBudgetSeconds;
}

BENCHMARK(BM_PlaythroughLongestFrame)
    ->Args({ 768, 1024 })
    ->Args({ 1536, 2048 })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
