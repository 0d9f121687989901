#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/PixelBox.h"
#include "engine/base/Rect.h"

#include <vector>

namespace engine {

class Texture;

/// The scales at which the game's design frame is fitted to the window, across and up (1 draws as it always does).
/// Set by the game once the window's size is known; none by default.
void setWindowScales(std::vector<double> scales);

/// A quad turned into a blit of a copy of its picture kept at the window's scale.
struct WindowScaleQuad {
    /// Null when the picture lies outside the clip (nothing is drawn).
    const Texture* texture = nullptr;
    Rect textureRect;
    AffineTransform quadToWorld;
};

/// For a picture file's quad drawn upright and unmirrored at a window scale on each axis (not 1 on both): the same
/// picture as a blit of the texture's copy at that scale (Texture::getScaledCopy), the whole copy's top-left corner
/// rounded to the nearest whole target pixel; the copy is made only when it would show inside `clip`. False for any
/// other quad (turned, mirrored, game-scaled, or pixels made in memory, which change), drawn as given.
bool atWindowScale(const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld,
    int targetHeight, const PixelBox& clip, WindowScaleQuad& quad);

} // namespace engine
