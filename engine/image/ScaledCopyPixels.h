#pragma once

#include "engine/base/PixelBox.h"

#include <cstddef>
#include <cstdint>

namespace engine {

/// The pixels of a texture's scaled copy (Texture::getScaledCopy): a premultiplied picture of `width` x `height`
/// (`stride` pixels a row) resampled bilinear with padded edges at `scaleX` x `scaleY`, copy pixel i reading the
/// picture at (i + 0.5) / scale - 0.5. Writes the part `kept` of the whole copy, `kept`'s width a row.
void resampleForScaledCopy(const uint32_t* picture, int width, int height, std::size_t stride, double scaleX,
    double scaleY, const PixelBox& kept, uint32_t* target);

/// The same by pixman, the reference.
void resampleWithPixman(const uint32_t* picture, int width, int height, std::size_t stride, double scaleX,
    double scaleY, const PixelBox& kept, uint32_t* target);

} // namespace engine
