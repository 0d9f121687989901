#pragma once

#include "engine/base/PixelBox.h"

#include <cstddef>
#include <cstdint>

namespace engine {

/// Premultiplied ARGB32 pixels read by a sampler: `width` x `height`, `stride` pixels a row.
struct PictureView {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    std::size_t stride = 0;
};

/// An upright (scaled or mirrored, not turned) mapping of target pixels onto picture pixels, pixman's 16.16 fixed
/// point: target pixel (x, y) reads the picture at (stepX (x + 1/2) + originX, stepY (y + 1/2) + originY).
struct UprightMapping {
    int32_t stepX = 0, originX = 0, stepY = 0, originY = 0;
};

/// The target pixels of `box` (its width a row) sampled bilinear from the picture, its edge pixels padding it
/// beyond its edges, bit for bit what pixman makes with PIXMAN_FILTER_BILINEAR and PIXMAN_REPEAT_PAD: the point's
/// whole part less one half picks the top-left tap, the top 7 bits of its fraction weigh the next tap, and the four
/// weighted taps are summed exactly and shifted down by 14 per channel. An empty picture samples transparent.
void sampleUprightBilinear(
    const PictureView& picture, const UprightMapping& mapping, const PixelBox& box, uint32_t* target);

} // namespace engine
