#pragma once

#include "engine/render/DamageRegion.h"
#include "engine/render/DrawOp.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/StepsByTexture.h"

#include <cstdint>
#include <span>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

struct StepTarget;

/// A frame buffer's frames drawn up to a split: the steps below the lowest one that has been busy lately (changing
/// frame after frame, like particles or a dragged tool), drawn from the frame's start into a picture of their own.
/// A box the busy steps damage is then one copy of the underlay plus the steps above the split, instead of every
/// step beneath redrawn; a settled step that changes now and then costs the underlay a redraw of its boxes alone.
class Underlay {
public:
    Underlay() = default;
    ~Underlay();
    Underlay(const Underlay&) = delete;
    Underlay& operator=(const Underlay&) = delete;

    /// How many of the frame's first steps the underlay holds this frame: the steps below the lowest busy one, and
    /// none unless they reach past `coverIndex`, the first step that sets every pixel of the target. `diff` has
    /// compared `lastOps` (the frame before) with `ops`, or is null when the frame before is not known.
    std::size_t chooseSplit(
        std::span<const DrawOp> lastOps, std::span<const DrawOp> ops, std::size_t coverIndex, const FrameDiff* diff);

    /// Brings the underlay to the first `split` steps, redrawing only where they differ from its last ones (all of
    /// it the first time), and returns it: a width x height a8r8g8b8 picture. `steps` says what drawing may use; its
    /// image is replaced by the underlay's.
    pixman_image_t* bringUpTo(std::span<const DrawOp> ops, std::size_t split, StepTarget steps, int width, int height);

private:
    struct History {
        /// Frames in a row this step changed in.
        uint16_t changedRun = 0;
        /// Frames since it was last busy (changed in two frames in a row).
        uint16_t calmFrames = 0;
    };
    History historyOf(const DrawOp& op, int32_t keptFrom);

    std::vector<History> histories_;
    std::vector<History> nextHistories_;
    /// The changed steps of the frame before, to carry a changed step's history over to its new self.
    StepsByTexture changedBefore_;

    std::vector<uint32_t> pixels_;
    pixman_image_t* image_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    /// The steps the underlay's pixels are drawn from; their textures may be gone, only their pixel ids are compared.
    std::vector<DrawOp> ops_;
    bool valid_ = false;
    FrameDiff diff_;
    DamageRegion damage_;
};

} // namespace engine
