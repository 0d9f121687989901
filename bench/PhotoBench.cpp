// The photo of a room (the show room, its menu left out), as the photo layer takes it and the save button writes it:
// the capture drawn into the render texture, the PNG ordered, the frame that lends the pixels, the encode on the
// writer thread, and the frame that hears the result. Against libpng writing the same pixels (straight RGBA, zlib
// level 1 and the Up filter, as the engine writes them) on the calling thread. Then the longest engine frame while
// the write is under way, against the longest of as many frames with no write: frames paced at 60 a second and each
// drawn into a frame buffer as a host with a window runs them, while the player drags the girl about the stage a
// little every frame, both once the window has drawn its first frames. Counter "frames": frames from the order to
// the result. At 1536 x 2048, and at 768 x 1024 for
// comparison. Last, the frame that opens the photo layer while its pictures are not loaded yet, as at the first photo:
// with them decoded in that frame, and with the layer made ready ahead as the show room's entry does.
#include "bench/support/GameStage.h"
#include "bench/support/LibpngAlone.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/DrawTree.h"
#include "engine/draw/RenderTexture.h"
#include "engine/image/Image.h"
#include "engine/image/TextureCache.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/rooms/PrintScreen.h"
#include "game/rooms/PrintScreenManager.h"
#include "game/scenes/GameMain.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/RoomFactory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <utility>

namespace {

constexpr int kSettleFrames = 120;
constexpr int kMaxFrames = 600;
constexpr float kFrame = 1.0f / 60;
constexpr int kFrameIterations = 10;
constexpr int kWarmUpFrames = 10;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void removePhotos()
{
    std::error_code error;
    std::filesystem::remove_all(bench::GameStage::scratchFolder() + "/pictures", error);
}

class PhotoStage {
public:
    explicit PhotoStage(const benchmark::State& state)
        : stage_(engine::Size(float(state.range(0)), float(state.range(1))), HOUSE_SHOW)
        , frameBuffer_(int(state.range(0)), int(state.range(1)))
    {
        stage_.launch();
        stage_.stepFrames(kSettleFrames);
    }
    ~PhotoStage()
    {
        engine::SceneManager::getInstance().setFrameRenderer({});
        removePhotos();
    }

    /// The photo layer's capture and the save button's order.
    engine::RenderTexture* captureAndOrder()
    {
        engine::RenderTexture* capture = PrintScreenManager::getInstance()->printScreen();
        PrintScreenManager::getInstance()->savePrintScreen();
        return capture;
    }
    /// Frames on the headless host, which finishes a frame's write before the next frame, until the result is in.
    void stepUntilWritten(engine::RenderTexture& capture)
    {
        while (capture.getLastSaveResult() == engine::RenderTexture::SaveResult::Pending) {
            stage_.host().stepFrame();
        }
    }
    /// A few frames drawn before any is timed: the stage settles without a frame buffer, and its first drawn
    /// frames make the window's kept pictures, at several times a running game's frame, whatever else goes on.
    void warmUpWindow()
    {
        int frames = 0;
        longestFrame([](int done) { return done >= kWarmUpFrames; }, frames);
    }
    /// Frames as a host with a window runs them, each drawn, one every 1/60 s, never waiting for the writer, the
    /// girl moved a little in each; `stop` ends them. Returns the longest frame in seconds and counts the frames.
    template <typename Stop> double longestFrame(Stop&& stop, int& frames)
    {
        auto& manager = engine::SceneManager::getInstance();
        manager.setFrameRenderer([this](engine::Scene& scene) {
            engine::Renderer renderer(frameBuffer_);
            renderer.clear({ 0, 0, 0, 255 });
            engine::drawTree(renderer, scene);
            renderer.finish();
        });
        engine::Node* girl = GameMain::gameMainInstance ? GameMain::gameMainInstance->getCharacterNode() : nullptr;
        const engine::Vec2 home = girl ? girl->getPosition() : engine::Vec2();
        double longest = 0;
        frames = 0;
        auto due = std::chrono::steady_clock::now();
        while (!stop(frames) && frames < kMaxFrames) {
            std::this_thread::sleep_until(due);
            due += std::chrono::microseconds(16667);
            const auto start = std::chrono::steady_clock::now();
            if (girl) {
                girl->setPosition(home + engine::Vec2(40 * std::sin(float(++step_) * 0.2f), 0));
            }
            manager.mainLoop(kFrame);
            longest = std::max(longest, secondsSince(start));
            ++frames;
        }
        if (girl) {
            girl->setPosition(home);
        }
        manager.setFrameRenderer({});
        return longest;
    }

private:
    bench::GameStage stage_;
    engine::FrameBuffer frameBuffer_;
    int step_ = 0;
};

bool written(const engine::RenderTexture* capture)
{
    return capture && capture->getLastSaveResult() == engine::RenderTexture::SaveResult::Written;
}

void BM_PhotoCaptureAndWrite(benchmark::State& state)
{
    PhotoStage stage(state);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::RenderTexture* capture = stage.captureAndOrder();
        if (!capture) {
            state.SkipWithError("no capture");
            break;
        }
        stage.stepUntilWritten(*capture);
        state.SetIterationTime(secondsSince(start));
        if (!written(capture)) {
            state.SkipWithError("the photo was not written");
            break;
        }
        removePhotos();
    }
}

// The capture's pixels as the writer gets them, taken once per size.
const engine::Image& photoPixels(const benchmark::State& state)
{
    static std::map<std::pair<int64_t, int64_t>, engine::RefPtr<engine::Image>> taken;
    auto& image = taken[{ state.range(0), state.range(1) }];
    if (!image) {
        PhotoStage stage(state);
        engine::RenderTexture* capture = stage.captureAndOrder();
        image = capture->createImage();
        stage.stepUntilWritten(*capture);
    }
    return *image;
}

void BM_LibpngWriteOfPhoto(benchmark::State& state)
{
    const engine::Image& pixels = photoPixels(state);
    const std::string path = bench::GameStage::scratchFolder() + "/libpng-photo.png";
    for (auto _ : state) {
        if (!bench::writeWithLibpng(path, pixels.getWidth(), pixels.getHeight(), pixels.getData())) {
            state.SkipWithError("libpng could not write");
            break;
        }
    }
    std::filesystem::remove(path);
}

// How many frames a write spanned in the last run, so the frames without one are as many.
std::map<std::pair<int64_t, int64_t>, int> framesPerWrite;

void BM_LongestFrameDuringPhotoWrite(benchmark::State& state)
{
    PhotoStage stage(state);
    stage.warmUpWindow();
    int frames = 0;
    for (auto _ : state) {
        engine::RenderTexture* capture = stage.captureAndOrder();
        state.SetIterationTime(stage.longestFrame(
            [capture](int) { return capture->getLastSaveResult() != engine::RenderTexture::SaveResult::Pending; },
            frames));
        if (!written(capture)) {
            state.SkipWithError("the photo was not written");
            break;
        }
        removePhotos();
    }
    framesPerWrite[{ state.range(0), state.range(1) }] = frames;
    state.counters["frames"] = double(frames);
}

void BM_LongestFrameWithoutWrite(benchmark::State& state)
{
    PhotoStage stage(state);
    const auto known = framesPerWrite.find({ state.range(0), state.range(1) });
    const int count = known == framesPerWrite.end() ? 30 : known->second;
    stage.warmUpWindow();
    int frames = 0;
    for (auto _ : state) {
        state.SetIterationTime(stage.longestFrame([count](int done) { return done >= count; }, frames));
    }
    state.counters["frames"] = double(frames);
}

// Manual time: the tap's opening of the layer (capture included) and the frame that draws it, both on the engine
// thread. The layer's pictures are dropped from the cache before each opening, their window-scale copies with them.
void BM_PhotoLayerOpening(benchmark::State& state)
{
    PhotoStage stage(state);
    const bool prepared = state.range(2) != 0;
    int frames = 0;
    for (auto _ : state) {
        for (const std::string& file : PrintScreen::getPictureFiles()) {
            engine::TextureCache::getInstance().removeTextureForKey(file);
        }
        // As the show room's loading picture and its building frame do; time for the decodes, in slices between
        // frames on one core.
        if (prepared) {
            engine::TextureCache::getInstance().prefetch(PrintScreen::getPictureFiles());
        }
        stage.longestFrame([](int done) { return done >= 30; }, frames);
        if (prepared) {
            PrintScreen::prepareAhead();
        }
        const auto start = std::chrono::steady_clock::now();
        engine::Node* layer = GameScene::gameScene ? RoomFactory::createPhotoLayer() : nullptr;
        if (!layer) {
            state.SkipWithError("no photo layer");
            break;
        }
        GameScene::gameScene->getParent()->addChild(layer);
        stage.longestFrame([](int done) { return done >= 1; }, frames);
        state.SetIterationTime(secondsSince(start));
        layer->removeFromParent();
    }
}

void photoSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 1536, 2048 })->Args({ 768, 1024 })->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LibpngWriteOfPhoto)->Apply(photoSizes);
BENCHMARK(BM_PhotoCaptureAndWrite)->Apply(photoSizes)->UseManualTime();
BENCHMARK(BM_LongestFrameDuringPhotoWrite)->Apply(photoSizes)->UseManualTime()->Iterations(kFrameIterations);
BENCHMARK(BM_LongestFrameWithoutWrite)->Apply(photoSizes)->UseManualTime()->Iterations(kFrameIterations);
BENCHMARK(BM_PhotoLayerOpening)
    ->Args({ 1536, 2048, 0 })
    ->Args({ 1536, 2048, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFrameIterations);

} // namespace
