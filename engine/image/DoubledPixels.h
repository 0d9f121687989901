#pragma once

#include "engine/base/PixelBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Twice the size, to the bit what pixman makes at a step of one half: copy pixel j reads picture pixels
/// floor(j / 2 - 1 / 4) and the next one (the nearer weighted 3/4), clamped into the picture, both ways, and the
/// weighted sum truncates. So each channel is (9 near + 3 beside + 3 above or below + 1 diagonal) / 16, rounded down.
void makeDoubledCopy(
    const uint32_t* picture, int width, int height, std::size_t stride, const PixelBox& kept, uint32_t* target);
/// The same, keeping its scratch memory in `scratch` from call to call.
void makeDoubledCopy(const uint32_t* picture, int width, int height, std::size_t stride, const PixelBox& kept,
    uint32_t* target, std::vector<uint16_t>& scratch);

} // namespace engine
