// Frames of a steady scene must not allocate: each operator new of this binary is counted (a binary of its own,
// so the other tests keep the sanitizers' own allocator checks).
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

std::atomic<uint64_t> allocations { 0 };

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}
// GCC cannot see that the operator new above pairs with these.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace engine;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

RefPtr<Texture> softTexture(int width, int height, int seed)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int edge = std::min({ x, y, width - 1 - x, height - 1 - y });
            rgba.insert(rgba.end(),
                { uint8_t(x * 5 + seed), uint8_t(y * 3 + seed), uint8_t(seed * 40),
                    uint8_t(std::min(255, edge * 60)) });
        }
    }
    RefPtr<Image> image = Image::create();
    image->initWithRawData(std::move(rgba), width, height);
    return Texture::createWithImage(*image);
}

class RenderAllocation : public ::testing::Test {
protected:
    RenderAllocation()
    {
        Sprite* backdrop = Sprite::createWithTexture(softTexture(kWidth, kHeight, 1));
        backdrop->setAnchorPoint({ 0, 0 });
        root_->addChild(backdrop);
        for (int i = 0; i < 8; ++i) {
            Sprite* prop = Sprite::createWithTexture(softTexture(40, 30, 2 + i));
            prop->setPosition(30.0f + i * 35, 120.5f);
            prop->setRotation(float(i * 11));
            prop->setOpacity(uint8_t(120 + i * 15));
            prop->setColor({ 255, uint8_t(200 - i * 10), 255 });
            root_->addChild(prop);
        }
        shelf_ = ScrollView::create(Size(kWidth, 50));
        root_->addChild(shelf_);
        for (int i = 0; i < 10; ++i) {
            Sprite* tool = Sprite::createWithTexture(softTexture(36, 36, 20 + i));
            tool->setPosition(25.0f + i * 45, 25);
            shelf_->getContainer()->addChild(tool);
        }
        icon_ = Sprite::createWithTexture(softTexture(48, 48, 40));
        icon_->setRotation(30);
        root_->addChild(icon_);
        AutoreleasePool::getInstance().drain();
    }
    ~RenderAllocation() override { AutoreleasePool::getInstance().drain(); }

    void moveThings(int frame)
    {
        icon_->setPosition(100 + frame * 1.37f, 150 + frame * 0.61f);
        shelf_->setContentOffset({ -frame * 0.83f, 0 });
    }

    void drawFrame()
    {
        Renderer renderer(frame_);
        renderer.clear({ 0, 0, 0, 255 });
        renderer.render(*root_);
    }

    RefPtr<Node> root_ = Node::create();
    ScrollView* shelf_ = nullptr;
    Sprite* icon_ = nullptr;
    FrameBuffer frame_ { kWidth, kHeight };
};

TEST_F(RenderAllocation, FramesAllocateNothing_OnceTheSceneHasBeenDrawn)
{
    // Kept pictures are made the first time a steady picture must be drawn again, so a moving scene allocates
    // while its movement first passes over things; a second lap of the same movement allocates nothing.
    constexpr int kLap = 40;
    for (const bool moving : { false, true }) {
        SCOPED_TRACE(moving ? "icon and shelf moving" : "nothing moving");
        for (int frame = 0; frame < kLap; ++frame) {
            moveThings(moving ? frame : 0);
            drawFrame();
        }
        const uint64_t before = allocations.load();
        for (int frame = 0; frame < kLap; ++frame) {
            moveThings(moving ? frame : 0);
            drawFrame();
        }
        EXPECT_EQ(allocations.load() - before, 0u);
    }
}

} // namespace
