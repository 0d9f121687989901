// One frame of 40 sprites of 256 x 256, scaled 1.2, turned 15 degrees, at opacity 0.8: through the scene graph and
// the renderer, against pixman compositing the same pictures with the same transforms directly. The renderer is
// measured as a game frame uses it (into a frame buffer: steady pictures blitted from kept copies, only changed
// boxes redrawn) and drawing every step afresh, with nothing moving, one sprite moving and every sprite moving.
// And a full-window opaque backdrop against a memcpy of its bytes.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <numbers>
#include <pixman.h>
#include <utility>

namespace {

using namespace engine;

constexpr int kSprites = 40;
constexpr int kSide = 256;
constexpr float kScale = 1.2f;
constexpr float kRotation = 15;
constexpr uint8_t kOpacity = 204;
// Frames drawn before timing: enough for every kept picture to be made (a frame makes half a window of them).
constexpr int kWarmUpFrames = 30;

// A soft round picture with a see-through surround, like the game's props.
RefPtr<Texture> makeTexture(int seed)
{
    std::vector<uint8_t> rgba(std::size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &rgba[(std::size_t(y) * kSide + x) * 4];
            const float dx = x - kSide / 2.0f, dy = y - kSide / 2.0f;
            const float edge = 1 - std::sqrt(dx * dx + dy * dy) / (kSide / 2.0f);
            p[0] = uint8_t(x + seed * 17);
            p[1] = uint8_t(y + seed * 31);
            p[2] = uint8_t(128 + seed * 5);
            p[3] = uint8_t(255 * std::clamp(edge * 6, 0.0f, 1.0f));
        }
    }
    RefPtr<Image> image = Image::create();
    image->initWithRawData(std::move(rgba), kSide, kSide);
    return Texture::createWithImage(*image);
}

struct Frame {
    int width;
    int height;
    std::vector<RefPtr<Texture>> textures;
    std::vector<Vec2> positions;
};

Frame makeFrame(int width, int height)
{
    Frame frame { width, height, {}, {} };
    for (int i = 0; i < kSprites; ++i) {
        frame.textures.push_back(makeTexture(i % 8));
        // Spread over the frame on a fixed pattern, some hanging over its edges.
        frame.positions.push_back({ float((i * 197) % width), float((i * 331 + 50) % height) });
    }
    return frame;
}

RefPtr<Node> makeTree(const Frame& frame)
{
    RefPtr<Node> root = Node::create();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(frame.textures[i]);
        sprite->setPosition(frame.positions[i]);
        sprite->setScale(kScale);
        sprite->setRotation(kRotation);
        sprite->setOpacity(kOpacity);
        root->addChild(sprite);
    }
    AutoreleasePool::getInstance().drain();
    return root;
}

// Frame after frame into one frame buffer, drawn over the last frame like the pixman baseline: every sprite is
// drawn every frame, from the kept copies of its turned picture.
void BM_SceneGraphRenderer(benchmark::State& state)
{
    const Frame frame = makeFrame(int(state.range(0)), int(state.range(1)));
    FrameBuffer target(frame.width, frame.height);
    RefPtr<Node> root = makeTree(frame);
    const auto drawFrame = [&] {
        Renderer renderer(target);
        drawTree(renderer, *root);
    };
    // The kept pictures are made over the first frames, a few windows' worth a frame: timed once they are all made.
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        drawFrame();
    }
    for (auto _ : state) {
        drawFrame();
        benchmark::DoNotOptimize(std::as_const(target).getPixels());
    }
}

// The same frame with every step resampled afresh: what the renderer costs when nothing can be kept.
void BM_SceneGraphRendererDrawnWhole(benchmark::State& state)
{
    const Frame frame = makeFrame(int(state.range(0)), int(state.range(1)));
    FrameBuffer target(frame.width, frame.height);
    RefPtr<Node> root = makeTree(frame);
    for (auto _ : state) {
        Renderer renderer(target.getPixmanImage());
        drawTree(renderer, *root);
        benchmark::DoNotOptimize(std::as_const(target).getPixels());
    }
}

// Game frames (cleared, then the tree) where `moving` sprites move by a fraction of a pixel each frame: only their
// old and new boxes are drawn again.
void renderMovingFrames(benchmark::State& state, int moving)
{
    const Frame frame = makeFrame(int(state.range(0)), int(state.range(1)));
    FrameBuffer target(frame.width, frame.height);
    RefPtr<Node> root = makeTree(frame);
    float step = 0;
    const auto drawFrame = [&] {
        step += 0.37f;
        for (int i = 0; i < moving; ++i) {
            root->getChildren()[std::size_t(i)]->setPosition(frame.positions[i] + Vec2(std::fmod(step, 40.0f), 0));
        }
        Renderer renderer(target);
        renderer.clear({ 0, 0, 0, 255 });
        drawTree(renderer, *root);
    };
    for (int warmUp = 0; warmUp < kWarmUpFrames; ++warmUp) {
        drawFrame();
    }
    for (auto _ : state) {
        drawFrame();
        benchmark::DoNotOptimize(std::as_const(target).getPixels());
    }
}

void BM_SceneGraphRendererOneMoving(benchmark::State& state) { renderMovingFrames(state, 1); }
void BM_SceneGraphRendererAllMoving(benchmark::State& state) { renderMovingFrames(state, kSprites); }

// The same composites with every transform, box and image prepared before timing starts.
void BM_DirectPixmanComposite(benchmark::State& state)
{
    const Frame frame = makeFrame(int(state.range(0)), int(state.range(1)));
    FrameBuffer target(frame.width, frame.height);
    struct Draw {
        pixman_image_t* source;
        int x, y, width, height;
    };
    std::vector<Draw> draws;
    const double radians = kRotation * std::numbers::pi / 180;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    for (int i = 0; i < kSprites; ++i) {
        // Picture pixel to frame pixel, rows top-down: rotate clockwise on screen and scale about the centre.
        pixman_f_transform forward;
        pixman_f_transform_init_identity(&forward);
        forward.m[0][0] = cosine * kScale;
        forward.m[0][1] = -sine * kScale;
        forward.m[1][0] = sine * kScale;
        forward.m[1][1] = cosine * kScale;
        const double centreX = frame.positions[i].x, centreY = frame.height - frame.positions[i].y;
        forward.m[0][2] = centreX - (forward.m[0][0] * kSide / 2 + forward.m[0][1] * kSide / 2);
        forward.m[1][2] = centreY - (forward.m[1][0] * kSide / 2 + forward.m[1][1] * kSide / 2);
        pixman_f_transform backward;
        pixman_f_transform_invert(&backward, &forward);
        pixman_transform fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &backward);
        pixman_image_t* source = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, kSide, kSide, const_cast<uint32_t*>(frame.textures[i]->getPixels()), kSide * 4);
        pixman_image_set_transform(source, &fixed);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const double half = kSide * kScale * (std::abs(cosine) + std::abs(sine)) / 2 + 1;
        const int x0 = std::max(0, int(std::floor(centreX - half))), y0 = std::max(0, int(std::floor(centreY - half)));
        const int x1 = std::min(frame.width, int(std::ceil(centreX + half)));
        const int y1 = std::min(frame.height, int(std::ceil(centreY + half)));
        draws.push_back({ source, x0, y0, x1 - x0, y1 - y0 });
    }
    const pixman_color_t maskColor { 0, 0, 0, uint16_t(kOpacity * 257) };
    pixman_image_t* mask = pixman_image_create_solid_fill(&maskColor);
    for (auto _ : state) {
        for (const Draw& draw : draws) {
            if (draw.width > 0 && draw.height > 0) {
                pixman_image_composite32(PIXMAN_OP_OVER, draw.source, mask, target.getPixmanImage(), draw.x, draw.y, 0,
                    0, draw.x, draw.y, draw.width, draw.height);
            }
        }
        benchmark::DoNotOptimize(std::as_const(target).getPixels());
    }
    pixman_image_unref(mask);
    for (const Draw& draw : draws) {
        pixman_image_unref(draw.source);
    }
}

void frameSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 768, 1024 })->Args({ 1536, 2048 })->Unit(benchmark::kMillisecond);
}

// A full-window opaque backdrop on whole pixels, the commonest draw of the game, against copying its bytes.
void BM_OpaqueBackdropBlit(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4, 255);
    RefPtr<Image> image = Image::create();
    image->initWithRawData(std::move(rgba), width, height);
    RefPtr<Sprite> backdrop = Sprite::createWithTexture(Texture::createWithImage(*image));
    backdrop->setPosition(width / 2.0f, height / 2.0f);
    FrameBuffer target(width, height);
    for (auto _ : state) {
        drawTree(Renderer(target.getPixmanImage()), *backdrop);
        benchmark::DoNotOptimize(std::as_const(target).getPixels());
    }
}

void BM_MemcpyOfBackdrop(benchmark::State& state)
{
    const std::size_t words = std::size_t(state.range(0)) * std::size_t(state.range(1));
    std::vector<uint32_t> source(words, 0xffffffffu), target(words);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), words * 4);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DirectPixmanComposite)->Apply(frameSizes);
BENCHMARK(BM_SceneGraphRenderer)->Apply(frameSizes);
BENCHMARK(BM_SceneGraphRendererDrawnWhole)->Apply(frameSizes);
BENCHMARK(BM_SceneGraphRendererOneMoving)->Apply(frameSizes);
BENCHMARK(BM_SceneGraphRendererAllMoving)->Apply(frameSizes);
BENCHMARK(BM_MemcpyOfBackdrop)->Args({ 768, 1024 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpaqueBackdropBlit)->Args({ 768, 1024 })->Unit(benchmark::kMicrosecond);

} // namespace
