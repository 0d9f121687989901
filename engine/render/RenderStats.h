#pragma once

#include <cstdint>

namespace engine {

/// What a renderer did, for tests and benchmarks.
struct RenderStats {
    /// Quads asked for that land on whole pixels (drawn by a plain copy).
    unsigned blits = 0;
    /// Quads asked for that are resampled through a transform (bilinear unless the mapping is a whole-pixel mirror).
    unsigned transformed = 0;
    /// Quads entirely clipped away or fully transparent.
    unsigned skipped = 0;
    /// Steps put into the target; a step is counted once for each damaged box it touches.
    unsigned drawn = 0;
    /// Steps drawn into the underlay (the frame's settled lower steps, kept drawn on their own), counted like `drawn`.
    unsigned drawnIntoUnderlay = 0;
    /// Of both, resampled quads drawn by blitting a kept picture.
    unsigned fromKeptPictures = 0;
    /// Target pixels recomputed from the frame's start (0 for a frame drawn on top of the pixels).
    int64_t repaintedPixels = 0;
};

} // namespace engine
