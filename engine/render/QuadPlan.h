#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/PixelBox.h"
#include "engine/base/Rect.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawOp.h"

#include <cstdint>

namespace engine {

class Texture;

/// How one textured quad is drawn.
struct QuadStyle {
    /// 0..255, multiplied into the picture's alpha.
    uint8_t opacity = 255;
    /// Multiplies the picture's colour; white leaves it.
    Color3B tint = Color3B::white();
    BlendMode blend = BlendMode::Normal;
};

/// Turns a textured quad (as Renderer::drawTexture takes it) into the step that draws it into a target of
/// `targetHeight` rows within `clip`: a blit on whole pixels, a nearest or bilinear resample otherwise, a fill for a
/// stretched opaque pixel. False when nothing of it would show.
bool planQuad(const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld,
    const QuadStyle& style, const PixelBox& clip, int targetHeight, DrawOp& op);

} // namespace engine
