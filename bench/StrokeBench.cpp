// A 2 s stroke at full finger speed through the room's paint manager, set up as the room sets it up: the lipstick on
// the makeup room's lip layer (copy, radius 10, filled in between points) and the sponge's mask on the spa room's
// mask layer (copy, radius 30, dabbed). The tip moves every frame (60 a second) 25 layer pixels, back and forth
// across the layer and slowly up and down it; a tick paints every third frame as the scheduler's 0.05 s do, then
// the finger lifts and the ticks paint what is left and release the stroke. Each tick is followed by the frame's
// autorelease drain, which frees the texture it replaced. Against memcpy of the same bytes: per tick the bytes the
// painter is asked to write (4 a painted pixel, a pixel under two brushes counted twice) and, when it changed any,
// the canvas the texture is rebuilt from. Counters: "ticks" per stroke, "ticks_per_s" ticks per second of work,
// "setup_ms" setting the stroke up (its paint picture is decoded anew each stroke, since a drained stroke releases
// it), and on the baseline "distinct_share" the share of those bytes left when each pixel of a tick counts once.
#include "bench/support/GameStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/image/Image.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/paint/DrawImageManager.h"
#include "game/rooms/makeup/MakeUpMediator.h"
#include "game/rooms/spa/MaskMediator.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int kFrames = 120;
constexpr int kFramesPerTick = 3;
constexpr float kTick = 0.05f;
constexpr float kPixelsPerFrame = 25;
constexpr int kSettleFrames = 200;

struct Stroke {
    houseType room;
    const char* layer;
    const char* canvas;
    const char* paint;
    int radius;
    bool fillIn;
};

const Stroke kLipstick { HOUSE_MAKEUP, "mouth_makeup", "brivane/makeup/mouth_makeup.png",
    "brivane/makeup/lipstick/mouth1.png", 10, true };
const Stroke kMask { HOUSE_MASK, "mianmo_kongbai", "brivane/mask/mianmo_kongbai.png", "brivane/mask/mask1.png", 30,
    false };

engine::Sprite* layerSprite(const Stroke& stroke)
{
    engine::Node* girl = nullptr;
    if (stroke.room == HOUSE_MAKEUP && MakeUpMediator::makeupMediatorInstance) {
        girl = GameReaderManager::getNodeFromParent(
            MakeUpMediator::makeupMediatorInstance->getPlayerNode(), "face_kongbai_makeup");
    } else if (stroke.room == HOUSE_MASK && MaskMediator::makeupMediatorInstance) {
        girl = MaskMediator::makeupMediatorInstance->getPlayerNode();
    }
    return girl ? GameReaderManager::getSpriteFromParent(girl, stroke.layer) : nullptr;
}

// Bounces between the margins at `speed` a frame.
float bounce(float speed, int frame, float low, float high)
{
    const float span = std::max(high - low, 1.0f);
    const float travelled = std::fmod(speed * float(frame), 2 * span);
    return low + (travelled < span ? travelled : 2 * span - travelled);
}

engine::Vec2 tipAt(const engine::Size& layer, int radius, int frame)
{
    const auto margin = float(radius);
    return { bounce(kPixelsPerFrame, frame, margin, layer.width - margin),
        bounce(kPixelsPerFrame / 8, frame, margin, layer.height - margin) };
}

// Bytes a tick moves: what the painter is asked to write (4 a pixel, a pixel under two brushes counted twice), the
// distinct pixels among them, and the canvas the new texture is made from.
struct TickBytes {
    int64_t painted = 0;
    int64_t distinct = 0;
    int64_t refreshed = 0;
};

// The pixels of a batch by the painters' rules: rows 1 to H, columns 0 to W - 1, circles strictly inside the radius.
TickBytes batchBytes(const RectQueue& queue, std::size_t count, const engine::Image& canvas, int radius)
{
    const int width = canvas.getWidth();
    const int height = canvas.getHeight();
    std::vector<bool> seen(std::size_t(width) * std::size_t(height + 1));
    TickBytes bytes;
    for (std::size_t index = 0; index < std::min(count, queue.size()); ++index) {
        const DrawRect& rect = queue[index];
        for (int y = std::max(rect.minY, 1); y <= std::min(rect.maxY, height); ++y) {
            for (int x = std::max(rect.minX, 0); x <= std::min(rect.maxX, width - 1); ++x) {
                const int dx = x - rect.centerX, dy = y - rect.centerY;
                if (!rect.isCircle || dx * dx + dy * dy < radius * radius) {
                    bytes.painted += 4;
                    auto pixel = seen[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                    bytes.distinct += pixel ? 0 : 4;
                    pixel = true;
                }
            }
        }
    }
    bytes.refreshed = bytes.painted > 0 ? int64_t(canvas.getDataLen()) : 0;
    return bytes;
}

class StrokeStage {
public:
    explicit StrokeStage(const Stroke& stroke)
        : stroke_(stroke)
        , stage_({ 768, 1024 }, stroke.room)
    {
        stage_.launch();
        stage_.stepFrames(kSettleFrames);
        layer_ = layerSprite(stroke);
        manager_ = DrawImageManager::getInstance();
    }
    bool isReady() const { return layer_ && manager_; }

    void begin()
    {
        manager_->addDrawImage(
            layer_, stroke_.canvas, stroke_.paint, "", DRAWTYPE_COPY, stroke_.radius, stroke_.fillIn);
        manager_->onBeganTouch(tipAt(layer_->getContentSize(), stroke_.radius, 0));
    }
    /// The stroke after its set-up, to the release of its pictures; `onTick` sees the queue before each tick.
    template <typename OnTick> int paint(OnTick&& onTick)
    {
        int ticks = 0;
        const auto tick = [&] {
            onTick(*manager_);
            manager_->update(kTick);
            engine::AutoreleasePool::getInstance().drain();
            ++ticks;
        };
        for (int frame = 1; frame <= kFrames; ++frame) {
            manager_->onMovedTouch(tipAt(layer_->getContentSize(), stroke_.radius, frame), true);
            if (frame % kFramesPerTick == 0) {
                tick();
            }
        }
        manager_->onEndTouch();
        while (manager_->getDrawImage()) {
            tick();
        }
        return ticks;
    }
    /// Every tick's bytes, from one stroke painted untimed.
    std::vector<TickBytes> measureBytes()
    {
        std::vector<TickBytes> ticks;
        begin();
        const engine::Image* canvas = manager_->getInitImage();
        paint([&](const DrawImageManager& manager) {
            ticks.push_back(batchBytes(manager.getRectQueue(), 100, *canvas, stroke_.radius));
        });
        return ticks;
    }

private:
    const Stroke& stroke_;
    bench::GameStage stage_;
    engine::Sprite* layer_ = nullptr;
    DrawImageManager* manager_ = nullptr;
};

const std::vector<TickBytes>& strokeBytes(const Stroke& stroke)
{
    static std::map<const Stroke*, std::vector<TickBytes>> recorded;
    auto found = recorded.find(&stroke);
    if (found == recorded.end()) {
        StrokeStage stage(stroke);
        found = recorded.emplace(&stroke, stage.isReady() ? stage.measureBytes() : std::vector<TickBytes> {}).first;
    }
    return found->second;
}

int64_t totalBytes(const std::vector<TickBytes>& ticks)
{
    int64_t bytes = 0;
    for (const TickBytes& tick : ticks) {
        bytes += tick.painted + tick.refreshed;
    }
    return bytes;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Stroke(benchmark::State& state, const Stroke& stroke)
{
    const std::vector<TickBytes>& bytes = strokeBytes(stroke);
    StrokeStage stage(stroke);
    if (!stage.isReady() || bytes.empty()) {
        state.SkipWithError("the room has no such layer");
        return;
    }
    double setup = 0;
    int64_t ticks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stage.begin();
        setup += secondsSince(start);
        const auto painting = std::chrono::steady_clock::now();
        ticks += stage.paint([](const DrawImageManager&) {});
        state.SetIterationTime(secondsSince(painting));
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(bytes));
    state.counters["ticks"] = benchmark::Counter(double(ticks), benchmark::Counter::kAvgIterations);
    state.counters["ticks_per_s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
    state.counters["setup_ms"] = benchmark::Counter(setup * 1000, benchmark::Counter::kAvgIterations);
}

void BM_MemcpyOfStrokeBytes(benchmark::State& state, const Stroke& stroke)
{
    const std::vector<TickBytes>& ticks = strokeBytes(stroke);
    std::size_t largest = 1;
    for (const TickBytes& tick : ticks) {
        largest = std::max({ largest, std::size_t(tick.painted), std::size_t(tick.refreshed) });
    }
    std::vector<uint8_t> from(largest, 1);
    std::vector<uint8_t> to(largest);
    for (auto _ : state) {
        for (const TickBytes& tick : ticks) {
            std::memcpy(to.data(), from.data(), std::size_t(tick.painted));
            benchmark::ClobberMemory();
            std::memcpy(to.data(), from.data(), std::size_t(tick.refreshed));
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(ticks));
    state.counters["ticks"] = double(ticks.size());
    int64_t distinct = 0;
    for (const TickBytes& tick : ticks) {
        distinct += tick.distinct + tick.refreshed;
    }
    state.counters["distinct_share"] = double(distinct) / double(std::max<int64_t>(totalBytes(ticks), 1));
}

BENCHMARK_CAPTURE(BM_MemcpyOfStrokeBytes, lipstick, kLipstick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemcpyOfStrokeBytes, mask, kMask)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stroke, lipstick, kLipstick)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stroke, mask, kMask)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
