#pragma once

#include "engine/base/PixelBox.h"
#include "engine/render/DrawOp.h"

#include <cstdint>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

/// The mask of a turned step over `pixels`: its opacity where its quad covers a pixel's centre, nothing elsewhere;
/// `byChannel` gives a component-alpha mask carrying the step's tint too. Its pixels live in `memory` until the next
/// call with it; the caller unrefs the image. Null when pixman cannot make it.
pixman_image_t* coverageOf(const DrawOp& op, const PixelBox& pixels, bool byChannel, std::vector<uint32_t>& memory);

} // namespace engine
