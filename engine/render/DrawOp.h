#pragma once

#include "engine/base/Color.h"
#include "engine/base/PixelBox.h"
#include "engine/render/BlendMode.h"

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
    /// For resampled pictures: target pixel to picture pixel, pixman's 16.16 matrix rows (x, then y), taken from the
    /// picture's whole transform (or its window-scale copy's sampling, see planAtWindowScale), so a step samples
    /// exactly as drawing it on its own would.
    int32_t fixed[2][3] = { { 0, 0, 0 }, { 0, 0, 0 } };
    /// Whole pixels the picture is placed at: a blit's offset, or where a resampled picture's reach is counted from.
    int offsetX = 0, offsetY = 0;
    /// Where the resampled picture reaches, unclipped, relative to (offsetX, offsetY). An upright picture (scaled,
    /// mirrored, quarter-turned) covers all of it: the pixels whose centres lie inside its quad.
    PixelBox reach;
    /// A picture turned off the axes covers only the pixels of its reach whose centres lie inside its quad: the
    /// corner at the picture's pixel (0, 0) relative to (offsetX, offsetY), and the edges along the picture's rows
    /// and columns, target pixels. All zero for upright pictures.
    float corner[2] = { 0, 0 }, across[2] = { 0, 0 }, down[2] = { 0, 0 };
    bool turned = false;

    bool isResampled() const { return kind == Kind::Nearest || kind == Kind::Bilinear; }
    /// An additive tint multiplies the picture's channels by a component-alpha mask when it is put in; any other
    /// tint is the picture's own, drawn from the texture's tinted copy.
    bool tintsByMask() const { return blend == BlendMode::Additive && tint != Color3B::white(); }
    /// Same step: same pixels into the same box.
    bool operator==(const DrawOp& other) const;
    /// Same resampled picture, placed elsewhere on whole pixels: sampling at every target pixel shifted by the
    /// difference of the offsets is exactly the same (pixman's fixed-point mapping is affine in whole pixels). The
    /// samples only: the opacity and a tint by mask are put on when the picture is drawn, so they may differ.
    bool isSamePicture(const DrawOp& other) const;
    /// The same step but for its picture's pixels, repainted in place: the same texture, drawn the same way.
    bool isRepaintOf(const DrawOp& before) const;
    /// The target pixels whose value may depend on the picture's pixels inside `pictureArea` (texture pixels, y
    /// down): within the step's box, where the sampling reads the area.
    PixelBox boxShowing(const PixelBox& pictureArea) const;
    /// Agrees with operator==.
    uint64_t hash() const;
    /// Agrees with isSamePicture.
    uint64_t pictureHash() const;
};

} // namespace engine
