#pragma once

#include "engine/base/Color.h"

#include <cstddef>
#include <cstdint>

namespace engine {

/// One premultiplied ARGB32 word of a picture tinted and blended over a target word, as pixman blends the picture's
/// tinted copy (tintedWord) OVER the target under a solid mask of `opacity`: the tinted word's four channels times the
/// opacity (multiplyBytes, left out at 255), plus each target channel times 255 less that alpha, saturated.
uint32_t tintedOverWord(uint32_t source, Color3B tint, uint8_t opacity, uint32_t target);

/// tintedOverWord for `count` words in one pass, without a tinted copy of the picture.
void blendTintedOver(const uint32_t* source, std::size_t count, Color3B tint, uint8_t opacity, uint32_t* target);

} // namespace engine
