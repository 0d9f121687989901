#pragma once

#include <cstdint>

namespace engine {

/// How premultiplied pixels go onto the pixels beneath.
enum class PixelOperator : uint8_t {
    /// The pixel plus what lies beneath times one less its alpha.
    Over,
    /// The sum, each channel saturating.
    Add,
    /// The pixel alone, whatever lay beneath.
    Source,
};

/// Each of `count` premultiplied ARGB32 pixels times `factors` (each channel times its byte of it over 255, rounded as
/// multiplyBytes) put onto `target` with `op`: to the bit pixman's OVER, ADD or SRC of `source` through a solid mask
/// of `factors`. ADD and SRC take a factor a channel (a component-alpha mask); OVER one opacity in all four bytes.
void blendFactored(const uint32_t* source, uint32_t* target, int count, uint32_t factors, PixelOperator op);

} // namespace engine
