#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Premultiplied ARGB32 pixels, `stride` pixels a row, read as if their edge pixels went on beyond every edge.
struct PaddedPicture {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
};

/// Target pixels [x0, x1) of row y, each to the bit pixman's bilinear sample of `picture` (PIXMAN_REPEAT_PAD) under
/// the affine 16.16 matrix rows `fixed`, which map a target pixel's centre to picture pixels: pixman finds the row's
/// first centre by its rounded fixed-point product, steps along the row by the matrix's first column, takes the tap
/// at the point less one half, and weighs the four taps by the top 7 bits of the point's fractions, truncating.
void sampleTurnedRow(const PaddedPicture& picture, const int32_t (&fixed)[2][3], int y, int x0, int x1, uint32_t* out);

} // namespace engine
