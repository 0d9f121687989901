/*
 * Clips a box against two images one axis at a time, then turns what is left into word pointers
 * and strides for a plain row copy, which checks no bounds itself.
 */
#include "engine/image/PixelRowCopy.h"

#include <algorithm>
#include <cstring>
#include <pixman.h>

namespace engine {

void copyPixelRows(
    const uint32_t* source, std::size_t sourceStride, uint32_t* target, std::size_t targetStride, int width, int height)
{
    // A negative width would turn into a huge size_t in rowBytes.
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::size_t rowBytes = std::size_t(width) * 4;
    for (int row = 0; row < height; ++row, source += sourceStride, target += targetStride) {
        // Source and target row must not overlap.
        std::memcpy(target, source, rowBytes);
    }
}

void copyPixmanBox(
    pixman_image_t* from, int fromX, int fromY, pixman_image_t* into, int intoX, int intoY, int width, int height)
{
    // Cut the box to both images, moving both corners alike.
    const auto cut = [](int& fromStart, int& intoStart, int& length, int fromLength, int intoLength) {
        // From -3 into 2, length 10, sides 100 and 8: before is 3, giving 0, 5 and min(7, 100, 3)
        // = 3.
        const int before = std::max({ 0, -fromStart, -intoStart });
        fromStart += before;
        intoStart += before;
        length = std::min({ length - before, fromLength - fromStart, intoLength - intoStart });
    };
    cut(fromX, intoX, width, pixman_image_get_width(from), pixman_image_get_width(into));
    cut(fromY, intoY, height, pixman_image_get_height(from), pixman_image_get_height(into));
    // A box wholly outside leaves a length of zero or less; return before forming pointers from
    // its starts.
    if (width <= 0 || height <= 0) {
        return;
    }
    // Pixman gives strides in bytes.
    const std::size_t fromStride = std::size_t(pixman_image_get_stride(from)) / 4;
    const std::size_t intoStride = std::size_t(pixman_image_get_stride(into)) / 4;
    copyPixelRows(pixman_image_get_data(from) + std::size_t(fromY) * fromStride + std::size_t(fromX), fromStride,
        pixman_image_get_data(into) + std::size_t(intoY) * intoStride + std::size_t(intoX), intoStride, width, height);
}

} // namespace engine
