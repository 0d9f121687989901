// Frames of a steady scene must not allocate: each operator new of this binary is counted (a binary of its own,
// so the other tests keep the sanitizers' own allocator checks).
#include "engine/base/AutoreleasePool.h"
#include "engine/draw/DrawTree.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "tests/support/CountedAllocations.h"
#include "tests/support/SyntheticRoom.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class RenderAllocation : public ::testing::Test {
protected:
    ~RenderAllocation() override { AutoreleasePool::getInstance().drain(); }

    // Drawn on its own, outside the frame loop, so its sparkles never come out: a scene that moves only when told.
    void drawFrame()
    {
        Renderer renderer(frame_);
        renderer.clear({ 0, 0, 0, 255 });
        drawTree(renderer, room_.scene());
    }

    SyntheticRoom room_ { 240, 320 };
    FrameBuffer frame_ { room_.width(), room_.height() };
};

TEST_F(RenderAllocation, FramesAllocateNothing_OnceTheSceneHasBeenDrawn)
{
    // Kept pictures are made the first time a steady picture must be drawn again, so a moving scene allocates
    // while its movement first passes over things; a second lap of the same movement allocates nothing.
    constexpr int kLap = 40;
    for (const bool moving : { false, true }) {
        SCOPED_TRACE(moving ? "icon and shelf moving" : "nothing moving");
        for (int frame = 0; frame < kLap; ++frame) {
            room_.move(moving ? frame : 0);
            drawFrame();
        }
        const uint64_t before = countedAllocations();
        for (int frame = 0; frame < kLap; ++frame) {
            room_.move(moving ? frame : 0);
            drawFrame();
        }
        EXPECT_EQ(countedAllocations() - before, 0u);
    }
}

} // namespace
