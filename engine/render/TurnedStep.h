#pragma once

#include "engine/base/PixelBox.h"
#include "engine/render/DrawOp.h"

#include <cstdint>
#include <pixman.h>
#include <vector>

namespace engine {

/// A turned bilinear step's pixels inside `pixels` (target pixels), composited with `pixmanOp` into `into` at
/// (targetX, targetY): to the bit what pixman's bilinear fetch of `view` (the step's picture, edges padded) through the
/// step's coverage mask makes, but sampled only where the quad covers. `byChannel` as for coverageOf. The two
/// vectors are scratch memory. Nothing is drawn when pixman cannot make its images.
void drawTurnedStep(const DrawOp& op, pixman_image_t* view, const PixelBox& pixels, bool byChannel,
    pixman_op_t pixmanOp, pixman_image_t* into, int targetX, int targetY, std::vector<uint32_t>& coverage,
    std::vector<uint32_t>& samples);

} // namespace engine
