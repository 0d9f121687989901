#pragma once

#include "engine/base/PixelBox.h"
#include "engine/render/DrawOp.h"

#include <cstdint>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

/// A turned bilinear step's pixels inside `pixels` (target pixels) put into `into` at (targetX, targetY): to the bit
/// what pixman's bilinear fetch of the step's rectangle of `whole` (the texture's pixels, tinted unless the step adds
/// its tint), edges padded, through the step's coverage mask makes with the step's operator, but sampled only where
/// the quad covers, a row at a time in `samples`. The rectangle is read in place, so no pixman view of it is made.
/// False, with nothing drawn, for a target other than premultiplied ARGB32.
bool drawTurnedStep(const DrawOp& op, pixman_image_t* whole, const PixelBox& pixels, pixman_image_t* into, int targetX,
    int targetY, std::vector<uint32_t>& samples);

} // namespace engine
