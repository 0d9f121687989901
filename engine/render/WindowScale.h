#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/PixelBox.h"
#include "engine/base/Rect.h"
#include "engine/render/DrawOp.h"
#include "engine/render/QuadPlan.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

/// The scales at which the game's design frame is fitted to the window, across and up (1 draws as it always does).
/// Set by the game once the window's size is known; none by default.
void setWindowScales(std::vector<double> scales);
/// A window of `width` x `height` pixels is drawn: with window scales set, memory for its backdrop's copy (the window
/// stretched by the larger scale over the smaller, as a backdrop covers it) is prepared ahead (expectLargeCopies).
void expectWindowScaleCopies(int width, int height);

/// The next frame buffer pass may make every window-scale copy it draws, not only half a window of them: a room built
/// behind its loading picture is drawn whole once, in the one frame that may be long, and blitted from then on rather
/// than rebuilt over the next few frames as its copies come.
void allowEveryCopyNextFrame();
/// The new copies, in pixels, that a frame buffer pass of `width` x `height` may make; takes the allowance above.
int64_t takeFrameCopyAllowance(int width, int height);

enum class WindowScalePlan {
    /// Not a picture at the window's scale: plan it with planQuad.
    NotAtWindowScale,
    /// At the window's scale, and nothing of it shows.
    Hidden,
    /// `op` draws it.
    Planned,
};

/// For a picture file's quad drawn upright and unmirrored at a window scale on each axis (not 1 on both): the picture
/// as its texture's copy at that scale (Texture::getScaledCopy) with the whole copy's top-left corner on the nearest
/// whole target pixel, a blit of the copy. New copies are made while `copyPixelsLeft` (a pass's allowance, which they
/// use up) is above zero; beyond it an untinted picture is resampled straight from the texture with the copy's own
/// sampling, the same pixels, until a later pass makes its copy. Pixels made in memory
/// change, so they are never kept so.
WindowScalePlan planAtWindowScale(const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld,
    const QuadStyle& style, const PixelBox& clip, int targetHeight, int64_t& copyPixelsLeft, DrawOp& op);

} // namespace engine
