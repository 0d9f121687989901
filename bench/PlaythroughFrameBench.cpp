// Every frame of the whole play-through (hosts/headless/scripts/playthrough.jsonl, its points scaled to the window)
// played in this process on the headless host, at 768 x 1024, 1080 x 1920 and 1536 x 2048; some two and a half
// minutes a size, and the baseline up to one and a half more. Run with --one_core (scripts/bench does both) to confine
// the process to one core, as a phone gives the game about one.
//
// BM_Playthrough: each frame drawn into a frame buffer by the engine's renderer and paced at 60 a second as a host
// with a window runs them (so work done behind the logo and the loading pictures has its real time). A frame's time
// is its engine work: input, update, timers, drawing and decoding between frames, without the headless host's wait
// for picture writes, which a windowed host does not wait for (the photo's write alongside frames is PhotoBench's).
// The time column is the whole play-through's engine work. Counters: "frames", "median_ms", "p99_ms", "worst_ms",
// "over_8ms", "over_16ms", "over_33ms" (frames longer than half, one or two 60 Hz intervals), "worst_at_s" and
// "worst_room" (its game time, and the room shown or being switched to then, 0 for the start screen),
// "build_ms" (the longest frame that builds a room behind its loading picture), "worst_other_ms" and
// "other_at_s" (the longest frame of the rest); "cpu_total_s", "cpu_p99_ms", "cpu_worst_other_ms" and
// "cpu_build_ms", the same on the engine thread's CPU clock, which preemption by other work on the machine does not
// inflate.
//
// BM_PlaythroughDrawnWhole, the baseline: the same frames, each drawn whole by plain pixman (every picture resampled
// from its own texture where it lies, every step composited by pixman, nothing kept, nothing left out), played unpaced;
// its time is the drawing alone, so it leaves out the update work BM_Playthrough's time includes ("cpu_total_s" on the
// CPU clock).
//
// GLIMMERADE_FRAME_REPORT=N lists the N longest frames of BM_Playthrough.
#include "bench/support/GameStage.h"
#include "bench/support/PlaythroughScript.h"
#include "engine/base/RefPtr.h"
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
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct FrameRecord {
    double seconds = 0;
    /// The engine thread's own CPU time in the frame: on a machine shared with other work, the part of it that
    /// preemption does not inflate.
    double cpuSeconds = 0;
    double gameTime = 0;
    int room = HOUSE_NONE;
    bool buildsRoom = false;
};

bool shorter(const FrameRecord& a, const FrameRecord& b) { return a.seconds < b.seconds; }

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// GLIMMERADE_FRAME_REPORT=N lists the N longest frames on standard error, to find what makes them long.
void reportLongest(std::vector<FrameRecord> frames)
{
    const char* wanted = std::getenv("GLIMMERADE_FRAME_REPORT");
    const auto count = std::min(frames.size(), std::size_t(wanted ? std::max(0, std::atoi(wanted)) : 0));
    std::partial_sort(frames.begin(), frames.begin() + std::ptrdiff_t(count), frames.end(),
        [](const FrameRecord& a, const FrameRecord& b) { return shorter(b, a); });
    for (std::size_t index = 0; index < count; ++index) {
        std::fprintf(stderr, "%8.2f ms at %8.3f s, room %d%s\n", frames[index].seconds * 1e3, frames[index].gameTime,
            frames[index].room, frames[index].buildsRoom ? " (builds the room)" : "");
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

// A room is built in the frame its room host's backdrop layer is replaced. The last one is held, so a new layer
// cannot take its address.
class RoomBuildWatch {
public:
    bool builtThisFrame()
    {
        engine::Node* backdrop
            = GameScene::gameScene ? GameScene::gameScene->getChildByTag(GameScene::kBackdropTag) : nullptr;
        const bool built = backdrop && backdrop != last_.get();
        last_ = backdrop;
        return built;
    }

private:
    engine::RefPtr<engine::Node> last_;
};

// Plays the whole script; `drawFrame` draws each frame, `paced` holds every frame to 60 a second. Empty when the
// script did not play (the benchmark is skipped with the reason).
std::optional<std::vector<FrameRecord>> playThrough(
    benchmark::State& state, const std::function<void(engine::Scene&)>& drawFrame, bool paced)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    host::ScriptError scriptError;
    const auto script = host::Script::load(bench::scaledPlaythroughScript(width, height), scriptError);
    if (!script) {
        state.SkipWithError(("the play-through script does not read: " + scriptError.message).c_str());
        return std::nullopt;
    }
    // The script's shots and dumps are written relative to the working folder.
    std::filesystem::current_path(bench::GameStage::scratchFolder());
    std::vector<FrameRecord> frames;
    bench::GameStage stage(engine::Size(float(width), float(height)), HOUSE_NONE);
    auto& scenes = engine::SceneManager::getInstance();
    scenes.setFrameRenderer(drawFrame);
    stage.launch();
    host::ScriptRunner runner(stage.host(), *script, "playthrough");
    RoomBuildWatch rooms;
    std::string error;
    auto due = std::chrono::steady_clock::now();
    while (!runner.isFinished()) {
        if (paced) {
            std::this_thread::sleep_until(due);
            // A frame held up by writing a shot is not caught up on: the next one is simply late, as on a screen.
            due = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
        }
        const double cpuStart = threadCpuSeconds();
        if (!runner.playFrame(error)) {
            break;
        }
        frames.push_back({ stage.host().getLastFrameWorkSeconds(), threadCpuSeconds() - cpuStart,
            stage.host().getTime(), GameScene::_houseIndex, rooms.builtThisFrame() });
    }
    scenes.setFrameRenderer({});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return std::nullopt;
    }
    return frames;
}

void BM_Playthrough(benchmark::State& state)
{
    std::vector<FrameRecord> frames;
    for (auto _ : state) {
        engine::FrameBuffer frameBuffer(int(state.range(0)), int(state.range(1)));
        const auto played = playThrough(
            state,
            [&frameBuffer](engine::Scene& scene) {
                engine::Renderer renderer(frameBuffer);
                renderer.clear({ 0, 0, 0, 255 });
                engine::drawTree(renderer, scene);
                renderer.finish();
            },
            true);
        if (!played) {
            return;
        }
        frames = *played;
        double total = 0;
        for (const FrameRecord& frame : frames) {
            total += frame.seconds;
        }
        state.SetIterationTime(total);
    }
    if (frames.empty()) {
        return;
    }
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;
    double cpuTotal = 0;
    for (const FrameRecord& frame : frames) {
        seconds.push_back(frame.seconds);
        cpuSeconds.push_back(frame.cpuSeconds);
        cpuTotal += frame.cpuSeconds;
    }
    const auto over = [&seconds](double limit) {
        return double(std::count_if(seconds.begin(), seconds.end(), [limit](double s) { return s > limit; }));
    };
    const auto longestWhere = [&frames](bool buildsRoom) {
        FrameRecord longest;
        for (const FrameRecord& frame : frames) {
            if (frame.buildsRoom == buildsRoom && frame.seconds > longest.seconds) {
                longest = frame;
            }
        }
        return longest;
    };
    reportLongest(frames);
    const FrameRecord worst = *std::max_element(frames.begin(), frames.end(), shorter);
    const FrameRecord worstOther = longestWhere(false);
    state.counters["frames"] = double(frames.size());
    state.counters["median_ms"] = quantile(seconds, 0.5) * 1e3;
    state.counters["p99_ms"] = quantile(seconds, 0.99) * 1e3;
    state.counters["worst_ms"] = worst.seconds * 1e3;
    state.counters["over_8ms"] = over(0.008);
    state.counters["over_16ms"] = over(1.0 / 60);
    state.counters["over_33ms"] = over(2.0 / 60);
    state.counters["worst_at_s"] = worst.gameTime;
    state.counters["worst_room"] = double(worst.room);
    state.counters["build_ms"] = longestWhere(true).seconds * 1e3;
    state.counters["worst_other_ms"] = worstOther.seconds * 1e3;
    state.counters["other_at_s"] = worstOther.gameTime;
    state.counters["cpu_total_s"] = cpuTotal;
    state.counters["cpu_p99_ms"] = quantile(cpuSeconds, 0.99) * 1e3;
    state.counters["cpu_worst_other_ms"] = worstOther.cpuSeconds * 1e3;
    state.counters["cpu_build_ms"] = longestWhere(true).cpuSeconds * 1e3;
}

void BM_PlaythroughDrawnWhole(benchmark::State& state)
{
    for (auto _ : state) {
        engine::FrameBuffer frameBuffer(int(state.range(0)), int(state.range(1)));
        double drawing = 0;
        double cpuDrawing = 0;
        const auto played = playThrough(
            state,
            [&frameBuffer, &drawing, &cpuDrawing](engine::Scene& scene) {
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = threadCpuSeconds();
                engine::Renderer renderer(frameBuffer.getPixmanImage(), engine::Renderer::KeptPictures::Ignored,
                    engine::Renderer::Drawing::PixmanAlone);
                renderer.clear({ 0, 0, 0, 255 });
                engine::drawTree(renderer, scene);
                renderer.finish();
                drawing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                cpuDrawing += threadCpuSeconds() - cpuStart;
            },
            false);
        if (!played) {
            return;
        }
        state.SetIterationTime(drawing);
        state.counters["cpu_total_s"] = cpuDrawing;
    }
}

void windowSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 768, 1024 })
        ->Args({ 1080, 1920 })
        ->Args({ 1536, 2048 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlaythroughDrawnWhole)->Apply(windowSizes);
BENCHMARK(BM_Playthrough)->Apply(windowSizes);

} // namespace
