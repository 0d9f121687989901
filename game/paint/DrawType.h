#pragma once

#include <cstdint>

/// How a brush changes the canvas under it. Stored as a 32-bit integer; other values paint nothing.
enum DRAWTYPE : int32_t {
    /// The canvas pixel becomes the draw-image pixel.
    DRAWTYPE_COPY = 0,
    /// The canvas pixel moves up to 20 % toward the draw-image pixel, most at the brush centre.
    DRAWTYPE_COVER = 1,
    /// The canvas pixel moves 40 % toward the draw-image pixel.
    DRAWTYPE_CLEAR = 2,
};
