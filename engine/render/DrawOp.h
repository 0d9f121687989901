#pragma once

#include "engine/base/Color.h"
#include "engine/render/BlendMode.h"
#include "engine/render/PixelBox.h"

#include <cstdint>

namespace engine {

class Texture;

/// One step of a drawing pass as the renderer records it. Each target pixel a step changes depends only on the
/// step's fields, the pixel's place and what the pixel held before, so two equal steps drawn over equal pixels give
/// equal pixels, whether drawn whole or in pieces. That is what lets a frame redraw only where its steps changed.
struct DrawOp {
    enum class Kind : uint8_t {
        /// Sets every pixel of the box to `fill`.
        Fill,
        /// The picture on whole pixels, at (offsetX, offsetY).
        Blit,
        /// The picture resampled nearest (whole-pixel mirrors and quarter turns).
        Nearest,
        /// The picture resampled bilinear.
        Bilinear,
    };

    Kind kind = Kind::Fill;
    /// Sets every pixel of its box whatever it held (fills, opaque pictures copied on whole pixels).
    bool replaces = false;
    BlendMode blend = BlendMode::Normal;
    uint8_t opacity = 255;
    Color3B tint = Color3B::white();
    /// Premultiplied ARGB32, for fills.
    uint32_t fill = 0;
    /// Target pixels the step changes: the picture's reach inside the clip it was drawn with.
    PixelBox box;
    /// For pictures: valid while the pass lasts, so only `pixelsId` is compared.
    const Texture* texture = nullptr;
    uint64_t pixelsId = 0;
    /// The texture's rectangle, pixels, y down.
    int left = 0, top = 0, width = 0, height = 0;
    /// Picture pixel (u, v) to target pixel (a u + c v + offsetX + phaseX, b u + d v + offsetY + phaseY), rows
    /// down; phases in [0, 1), zero for blits. Splitting off the whole pixels makes a resampled picture the same
    /// wherever it is moved by whole pixels.
    double a = 1, b = 0, c = 0, d = 1;
    double phaseX = 0, phaseY = 0;
    int offsetX = 0, offsetY = 0;
    /// Where the resampled picture reaches, unclipped, relative to (offsetX, offsetY); follows from the fields above.
    PixelBox reach;

    bool isResampled() const { return kind == Kind::Nearest || kind == Kind::Bilinear; }
    /// Same step: same pixels into the same box.
    bool operator==(const DrawOp& other) const;
    /// Same resampled picture, placed anywhere on whole pixels.
    bool isSamePicture(const DrawOp& other) const;
    /// Agrees with operator==.
    uint64_t hash() const;
    /// Agrees with isSamePicture.
    uint64_t pictureHash() const;
};

} // namespace engine
