// The game's start-up as a player meets it: launch, the logo's 1.5 s of frames (stepped, not drawn, like any frame
// the wall clock waits through), the start screen built with its title files, the 168 item pictures it preloads
// (those that exist) and its sounds decoded by SDL_mixer as on the desktop (dummy audio driver), then the first
// start-screen frame drawn. Against decoding the same picture files (each once) with libpng alone into memory, on one
// thread. Both are timed on the wall clock, as the player waits: the picture decoders (threads, or the engine thread
// between frames on one core, see --one_core) and SDL's audio thread, which wakes every 23 ms to mix the title
// music, are in it. The logo's frames are stepped back to back, not paced, so the time is the work, not the logo's
// 1.5 s.
// Counters: "pictures" distinct PNG files the start-up opened, "opens" every PNG opened (a picture opened twice is
// decoded twice), "sounds" sound files opened.
#include "bench/support/GameStage.h"
#include "bench/support/LibpngAlone.h"
#include "bench/support/OpenedFiles.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/scene/Scene.h"
#include "game/scenes/StartScene.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr int kMaxFrames = 600;

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool showsStartScreen(const engine::Scene* scene)
{
    if (!scene) {
        return false;
    }
    for (const engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<const StartScene*>(child)) {
            return true;
        }
    }
    return false;
}

// Launch to the first start-screen frame drawn; false if the start screen never came.
bool startUp(bench::GameStage& stage)
{
    stage.launch();
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        stage.host().stepFrame();
        if (showsStartScreen(stage.host().getRunningScene())) {
            benchmark::DoNotOptimize(&stage.host().renderFrame());
            return true;
        }
    }
    return false;
}

std::unique_ptr<bench::GameStage> newStage(const benchmark::State& state)
{
    auto stage
        = std::make_unique<bench::GameStage>(engine::Size(float(state.range(0)), float(state.range(1))), HOUSE_NONE);
    // No sound card is needed: SDL_mixer still opens, decodes and mixes into nothing.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!getenv("GB_NO_SDL"))
        engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::SdlAudioBackend>());
    return stage;
}

struct StartUpFiles {
    std::vector<std::string> pictureOpens;
    std::vector<std::string> pictures;
    std::size_t sounds = 0;
};

// What one start-up at this window size opens, recorded once per size.
const StartUpFiles& startUpFiles(const benchmark::State& state)
{
    static std::map<std::pair<int64_t, int64_t>, StartUpFiles> recorded;
    const auto key = std::make_pair(state.range(0), state.range(1));
    auto found = recorded.find(key);
    if (found == recorded.end()) {
        StartUpFiles files;
        {
            bench::OpenedFiles opened(bench::GameStage::assetFolder());
            auto stage = newStage(state);
            startUp(*stage);
            const std::vector<std::string> all = opened.take();
            files.pictureOpens = bench::withSuffix(all, ".png");
            files.sounds = bench::withSuffix(all, ".mp3").size() + bench::withSuffix(all, ".wav").size();
        }
        files.pictures = bench::distinct(files.pictureOpens);
        found = recorded.emplace(key, std::move(files)).first;
    }
    return found->second;
}

void countFiles(benchmark::State& state, const StartUpFiles& files)
{
    state.counters["pictures"] = double(files.pictures.size());
    state.counters["opens"] = double(files.pictureOpens.size());
    state.counters["sounds"] = double(files.sounds);
}

void BM_StartUp(benchmark::State& state)
{
    const StartUpFiles& files = startUpFiles(state);
    for (auto _ : state) {
        auto stage = newStage(state);
        const double start = wallSeconds();
        if (!startUp(*stage)) {
            state.SkipWithError("the start screen never showed");
            break;
        }
        state.SetIterationTime(wallSeconds() - start);
    }
    countFiles(state, files);
}

void BM_LibpngDecodeOfStartUpPictures(benchmark::State& state)
{
    const StartUpFiles& files = startUpFiles(state);
    const std::string root = bench::GameStage::assetFolder() + "/";
    int64_t bytes = 0;
    for (auto _ : state) {
        const double start = wallSeconds();
        for (const std::string& picture : files.pictures) {
            bytes += int64_t(bench::decodeWithLibpng(root + picture));
        }
        state.SetIterationTime(wallSeconds() - start);
    }
    state.SetBytesProcessed(bytes);
    countFiles(state, files);
}

void windowSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 768, 1024 })->Args({ 1536, 2048 })->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LibpngDecodeOfStartUpPictures)->Apply(windowSizes);
BENCHMARK(BM_StartUp)->Apply(windowSizes);

} // namespace
