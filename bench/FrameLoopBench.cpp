// One frame of the engine's loop (no renderer) with 1,000 nodes each running a repeated move, scale and
// rotate sequence, against a plain loop that moves, scales and turns the same nodes directly.
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kNodes = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// Ends whatever was running, fills a new scene and passes one frame of zero length, so building
// the nodes and starting the scene stay outside both timed loops.
engine::Scene* startScene()
{
    engine::SceneManager& manager = engine::SceneManager::getInstance();
    manager.end();
    engine::Scene* scene = engine::Scene::create();
    for (int index = 0; index < kNodes; ++index) {
        engine::Node* node = engine::Node::create();
        // A grid of 40 columns filled row by row: index 85 is column 5 of row 2, at (95, 80).
        node->setPosition(static_cast<float>(index % 40) * 19, static_cast<float>(index / 40) * 40);
        scene->addChild(node);
    }
    manager.runWithScene(scene);
    manager.mainLoop(0);
    return scene;
}

void BM_FrameLoopWithActions(benchmark::State& state)
{
    engine::Scene* scene = startScene();
    for (engine::Node* node : scene->getChildren()) {
        // One round lasts 0.5 + 0.3 + 0.4 + 0.5 + 0.3 = 2 seconds, or 120 frames. The two moves
        // cancel and the scale returns to 1, while the turn adds 90 degrees a round. The nullptr
        // ends the argument list.
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(engine::MoveBy::create(0.5f, { 20, 0 }),
            engine::ScaleTo::create(0.3f, 1.5f), engine::RotateBy::create(0.4f, 90),
            engine::MoveBy::create(0.5f, { -20, 0 }), engine::ScaleTo::create(0.3f, 1), nullptr)));
    }
    engine::SceneManager& manager = engine::SceneManager::getInstance();
    for (auto _ : state) {
        manager.mainLoop(kFrame);
    }
    benchmark::DoNotOptimize(scene->getChildren().front()->getPosition());
    state.SetItemsProcessed(state.iterations() * kNodes);
    manager.end();
}
BENCHMARK(BM_FrameLoopWithActions);

void BM_PlainLoopBaseline(benchmark::State& state)
{
    engine::Scene* scene = startScene();
    float time = 0;
    for (auto _ : state) {
        time += kFrame;
        // The fraction of the running time, a sawtooth: at 2.25 s wave is 0.25 and the scale
        // 1.125.
        const float wave = time - static_cast<float>(static_cast<int>(time));
        for (engine::Node* node : scene->getChildren()) {
            // 40 units and 225 degrees a second match the actions' speeds (20 in 0.5 s, 90 in 0.4
            // s), but here x keeps growing.
            node->setPosition(node->getPosition() + engine::Vec2(kFrame * 40, 0));
            node->setScale(1 + wave * 0.5f);
            node->setRotation(node->getRotation() + kFrame * 225);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(scene->getChildren().front()->getPosition());
    state.SetItemsProcessed(state.iterations() * kNodes);
    engine::SceneManager::getInstance().end();
}
BENCHMARK(BM_PlainLoopBaseline);

} // namespace
