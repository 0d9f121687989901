#pragma once

#include <cstddef>
#include <cstdint>

typedef union pixman_image pixman_image_t;

namespace engine {

/// Copies `height` rows of `width` words from `source` to `target` (strides in words) by memcpy, a row at a time: the
/// bytes of pixman's SRC blit of ARGB32, in about 0.6 of its time for a frame's boxes a few hundred pixels wide whose
/// rows are not in the cache, and no slower for whole rows (nor is one memcpy of whole adjoining rows faster).
void copyPixelRows(const uint32_t* source, std::size_t sourceStride, uint32_t* target, std::size_t targetStride,
    int width, int height);

/// The width x height box at (fromX, fromY) of one a8r8g8b8 image copied to (intoX, intoY) of another, as
/// copyPixelRows; the part outside either image is left out (where the box passes the source's edges, pixman would
/// clear the target instead: the renderer copies only boxes inside both).
void copyPixmanBox(
    pixman_image_t* from, int fromX, int fromY, pixman_image_t* into, int intoX, int intoY, int width, int height);

} // namespace engine
