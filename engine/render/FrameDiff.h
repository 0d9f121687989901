#pragma once

#include "engine/base/PixelBox.h"
#include "engine/render/DrawOp.h"
#include "engine/render/StepsByTexture.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class DamageRegion;

/// Finds where two frames' steps differ. Steps equal in both frames and in the same order among themselves are kept;
/// every other step's box, in either frame, is damage. A step whose texture was repainted in part in between (a
/// painted layer) is kept too, with only the pixels it shows of the repainted area as damage. A pixel outside the
/// damage is then touched by the same steps, with the same pixels, in the same order in both frames, so, drawn from
/// the same start, it is the same pixel.
class FrameDiff {
public:
    /// Adds to `damage` the boxes of the steps of `before` and `after` that are not kept. Keeps as many as it can
    /// (the longest run of equal steps in order), so a node moved in the draw order damages only its own boxes.
    void compare(std::span<const DrawOp> before, std::span<const DrawOp> after, DamageRegion& damage);

    /// After a compare: the place in `before` of the kept step at `afterIndex` of `after`, or -1 when it is not kept.
    int32_t keptFrom(std::size_t afterIndex) const { return afterKept_[afterIndex] ? match_[afterIndex] : -1; }
    /// After a compare: whether the step at `beforeIndex` of `before` is kept.
    bool isKeptBefore(std::size_t beforeIndex) const { return beforeKept_[beforeIndex] != 0; }

private:
    /// Pairs each new step left unpaired with an unpaired old one it repaints, if any, noting the damage it makes.
    void pairRepaintedSteps(std::span<const DrawOp> before, std::span<const DrawOp> after);

    // Scratch kept between frames, so a steady frame allocates nothing.
    std::vector<int32_t> buckets_;
    std::vector<int32_t> chain_;
    std::vector<uint64_t> beforeHashes_;
    std::vector<uint8_t> beforeKept_;
    std::vector<int32_t> match_;
    std::vector<int32_t> tails_;
    std::vector<int32_t> previous_;
    std::vector<uint8_t> afterKept_;
    std::vector<PixelBox> repaintedArea_;
    /// The texture and pixels of each step of `after` left unpaired, sorted, once each.
    std::vector<std::pair<const Texture*, uint64_t>> unpairedAfter_;
    StepsByTexture unpairedBefore_;
};

} // namespace engine
