#pragma once

#include <cstdint>

/// One brush stamp in a layer sprite's pixels: columns from the left, rows upward from the bottom edge.
struct DrawRect {
    /// First and last column, both painted.
    int32_t minX = 0;
    int32_t maxX = 0;
    /// First and last row, both painted.
    int32_t minY = 0;
    int32_t maxY = 0;
    /// The brush centre.
    int32_t centerX = 0;
    int32_t centerY = 0;
    /// True: only pixels strictly inside the brush radius around the centre are painted.
    bool isCircle = false;

    bool operator==(const DrawRect&) const = default;
};
