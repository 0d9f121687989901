#pragma once

#include <cstddef>
#include <cstdint>

typedef union pixman_image pixman_image_t;

namespace engine {

/// Copies `height` rows of `width` words from `source` to `target` (strides in words) by memcpy: the bytes of
/// pixman's SRC blit of ARGB32, at half its time or less for boxes of a frame whose rows are not in the cache. Rows
/// that are whole and adjoining in both go as one run.
void copyPixelRows(const uint32_t* source, std::size_t sourceStride, uint32_t* target, std::size_t targetStride,
    int width, int height);

/// The width x height box at (fromX, fromY) of one a8r8g8b8 image copied to (intoX, intoY) of another, as
/// copyPixelRows; the part outside either image is left out (where the box passes the source's edges, pixman would
/// clear the target instead: the renderer copies only boxes inside both).
void copyPixmanBox(
    pixman_image_t* from, int fromX, int fromY, pixman_image_t* into, int intoX, int intoY, int width, int height);

} // namespace engine
