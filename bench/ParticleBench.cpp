// The game's over-blended particle effects (spray, powder puff, powder brush: the ones whose colours tint their
// picture through a tinted copy) as the particle layer places them in a 1536 x 2048 window (scaled by the window's
// small scale, particle sizes as the file gives them), run through the engine's frame loop and drawn into a frame
// buffer as a host draws a frame. BM_TintedParticles/<effect>: the effect as its file colours it. The baseline,
// BM_UntintedParticles/<effect>: the same particles, same places, sizes and opacities, but white, so every draw
// takes the picture itself. Counters per frame: "particles" alive, "steps" drawn.
#include "bench/support/GameStage.h"
#include "engine/base/FileUtils.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/TextureCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <utility>

namespace {

using namespace engine;

constexpr int kWidth = 1536, kHeight = 2048;
// The window's small scale: 1536 / 768 and 2048 / 1024.
constexpr float kWindowScale = 2;
constexpr float kFrame = 1.0f / 60.0f;

// Colours white with no variance, alphas kept: the random draws, and so every particle's path, stay the same.
ParticleEmitterConfig whitened(ParticleEmitterConfig config)
{
    for (Color4F* colour : { &config.startColor, &config.endColor }) {
        colour->r = colour->g = colour->b = 1;
    }
    for (Color4F* variance : { &config.startColorVar, &config.endColorVar }) {
        variance->r = variance->g = variance->b = 0;
    }
    return config;
}

void runEffect(benchmark::State& state, const std::string& plist, bool tinted)
{
    SceneManager& manager = SceneManager::getInstance();
    manager.end();
    FileUtils::getInstance().setAssetRoot(bench::GameStage::assetFolder());
    RefPtr<ParticleSystem> loaded = ParticleSystem::create(plist);
    if (!loaded || !loaded->getTexture()) {
        state.SkipWithError(("no " + plist + " or its picture in the built assets").c_str());
        return;
    }
    ParticleSystem* system
        = tinted ? loaded.get() : ParticleSystem::createWithConfig(whitened(loaded->getConfig()), loaded->getTexture());
    system->setRandomSeed(1);
    // As the particle layer adds an effect.
    system->setPosition({ kWidth / 2.0f, kHeight / 2.0f });
    system->setScale(kWindowScale);
    system->setStartSize(system->getStartSize() / kWindowScale);
    system->setStartSizeVar(system->getStartSizeVar() / kWindowScale);
    Scene* scene = Scene::create();
    scene->addChild(system);

    FrameBuffer frameBuffer(kWidth, kHeight);
    uint64_t steps = 0;
    manager.setFrameRenderer([&](Scene& running) {
        Renderer renderer(frameBuffer);
        renderer.clear({ 40, 30, 60, 255 });
        drawTree(renderer, running);
        renderer.finish();
        steps += renderer.getStats().drawn;
    });
    manager.runWithScene(scene);
    // Two seconds first, past every effect's particle life: the count is steady.
    for (int frame = 0; frame < 120; ++frame) {
        manager.mainLoop(kFrame);
    }
    steps = 0;
    uint64_t particles = 0;
    for (auto _ : state) {
        manager.mainLoop(kFrame);
        particles += system->getParticleCount();
        benchmark::DoNotOptimize(std::as_const(frameBuffer).getPixels());
    }
    state.counters["particles"] = benchmark::Counter(double(particles), benchmark::Counter::kAvgIterations);
    state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
    manager.end();
    TextureCache::getInstance().removeAllTextures();
}

void BM_TintedParticles(benchmark::State& state, const char* plist) { runEffect(state, plist, true); }
void BM_UntintedParticles(benchmark::State& state, const char* plist) { runEffect(state, plist, false); }

BENCHMARK_CAPTURE(BM_UntintedParticles, spray, "penshui_android.plist")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TintedParticles, spray, "penshui_android.plist")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UntintedParticles, powder, "fendi_android.plist")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TintedParticles, powder, "fendi_android.plist")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UntintedParticles, brush, "fenshua_android.plist")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TintedParticles, brush, "fenshua_android.plist")->Unit(benchmark::kMicrosecond);

} // namespace
