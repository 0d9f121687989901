#pragma once

#include "engine/render/DamageRegion.h"
#include "engine/render/DrawOp.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Underlay.h"

#include <cstdint>
#include <vector>

namespace engine {

/// What a frame buffer keeps of its last frame for the next one's renderer: the steps that made its pixels, the
/// pictures worth keeping, and scratch memory, so a steady frame allocates nothing. Owned by the frame buffer.
struct RetainedFrame {
    RetainedFrame(int64_t pixelBudget, int64_t freshPixelsPerPass)
        : pictures(pixelBudget, freshPixelsPerPass)
    {
    }

    /// The last frame's steps; their textures may be gone, only their pixel ids are compared.
    std::vector<DrawOp> lastOps;
    /// The pixels are exactly lastOps drawn from any start: the frame began by covering every pixel, and nothing
    /// wrote to the pixels since.
    bool valid = false;
    /// A renderer is drawing into the frame buffer.
    bool inUse = false;
    PictureCache pictures;
    /// The frame's settled lower steps, drawn on their own.
    Underlay underlay;
    FrameDiff diff;
    DamageRegion damage;
    std::vector<DrawOp> ops;
    std::vector<PixelBox> clips;
    /// A turned picture's mask of the pixels its quad covers.
    std::vector<uint32_t> coverage;
    std::vector<uint32_t> samples;
};

} // namespace engine
