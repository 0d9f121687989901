#pragma once

#include "engine/base/PixelBox.h"
#include "engine/image/FactoredBlend.h"
#include "engine/render/DrawOp.h"

#include <cstdint>
#include <utility>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

/// The columns of row y (target pixels) within [x0, x1) whose centres lie inside a turned step's quad, as [first,
/// end). Worked out relative to the step's offset, and cut to [x0, x1) only in whole pixels, so that any part of a
/// row, and the same step placed elsewhere on whole pixels, cover exactly the same pixels.
std::pair<int, int> coveredColumns(const DrawOp& op, int y, int x0, int x1);

/// The mask's value where the quad covers, as a premultiplied ARGB32 word: the opacity in every byte, or by
/// channel the opacity and the tint times it.
uint32_t coverageWord(const DrawOp& op, bool byChannel);

/// The step's operator as the engine's own blending kernels apply it.
PixelOperator pixelOperatorOf(const DrawOp& op);

/// The mask of a turned step over `pixels`: its opacity where its quad covers a pixel's centre, nothing elsewhere;
/// `byChannel` gives a component-alpha mask carrying the step's tint too. Its pixels live in `memory` until the next
/// call with it; the caller unrefs the image. Null when pixman cannot make it.
pixman_image_t* coverageOf(const DrawOp& op, const PixelBox& pixels, bool byChannel, std::vector<uint32_t>& memory);

} // namespace engine
