#pragma once

#include "engine/base/PixelBox.h"
#include "engine/render/DrawOp.h"

#include <cstdint>
#include <span>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

class PictureCache;
struct RenderStats;

/// Where recorded steps are put: the target and what drawing into it may use and count.
struct StepTarget {
    pixman_image_t* image = nullptr;
    /// The frame buffer's kept pictures, or null for a plain target.
    PictureCache* pictures = nullptr;
    /// A plain target may draw resampled steps from pictures any frame buffer keeps.
    bool borrowsKeptPictures = false;
    /// Scratch memory for turned steps' masks.
    std::vector<uint32_t>* coverage = nullptr;
    /// Scratch memory for pictures resampled a row or a whole step before they are blended; without it pixman
    /// resamples turned and added steps as it blends.
    std::vector<uint32_t>* samples = nullptr;
    RenderStats* stats = nullptr;
    /// Every step composited by pixman, none by the engine's own kernels: what the benches compare the engine with.
    bool pixmanAlone = false;
};

/// Draws the part of the step inside `area` (within the step's box) into the target with pixman.
void executeStep(const DrawOp& op, const PixelBox& area, StepTarget& target);

/// The last of the steps [begin, end) that sets every pixel of `area`, so the steps before it need not be drawn
/// there; `end` when none does.
std::size_t lastStepSetting(std::span<const DrawOp> ops, std::size_t begin, std::size_t end, const PixelBox& area);

/// Draws the parts inside `area` of the steps [begin, end), in order.
void executeSteps(
    std::span<const DrawOp> ops, std::size_t begin, std::size_t end, const PixelBox& area, StepTarget& target);

} // namespace engine
