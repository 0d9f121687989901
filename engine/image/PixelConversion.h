#pragma once

#include "engine/base/PixelBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// x * y / 255 rounded to nearest, exact for all bytes: the one rounding every conversion and tint uses.
constexpr uint32_t multiplyBytes(uint32_t x, uint32_t y)
{
    const uint32_t product = x * y + 128;
    return (product + (product >> 8)) >> 8;
}

/// A premultiplied ARGB32 word with its colour channels multiplied by the tint, alpha kept: a tinted texture's word.
constexpr uint32_t tintedWord(uint32_t word, uint8_t r, uint8_t g, uint8_t b)
{
    return (word & 0xff000000u) | multiplyBytes((word >> 16) & 0xff, r) << 16
        | multiplyBytes((word >> 8) & 0xff, g) << 8 | multiplyBytes(word & 0xff, b);
}

/// Straight RGBA bytes to premultiplied ARGB32 words (0xAARRGGBB in native order), `count` pixels, each channel
/// rounded as multiplyBytes. Returns whether every pixel is opaque (alpha 255; true for none).
/// The two buffers must not overlap.
bool premultiplyRgba(const uint8_t* rgba, std::size_t count, uint32_t* argb);

/// The pixels of a width x height premultiplied picture that are not fully transparent, grown by one pixel on each
/// side where the picture has room, so the ring around it is transparent: a bilinear or nearest sample anywhere
/// outside the box reads only transparent pixels. Empty when every pixel is transparent.
PixelBox visibleBoxOf(const uint32_t* argb, int width, int height);

/// visibleBoxOf a batch of rows at a time, so a picture converted over several frames is not scanned whole at its end.
class VisibleBoxScan {
public:
    explicit VisibleBoxScan(int width)
        : width_(width)
    {
    }
    /// `rowCount` rows of `width` words from `rows`, which are rows `firstRow` on of the picture.
    void addRows(const uint32_t* rows, int firstRow, int rowCount);
    /// visibleBoxOf the width x `height` picture once every row has been added.
    PixelBox getBox(int height) const;

private:
    int width_;
    /// The pixels that are not 0, not yet grown; empty while none is found.
    PixelBox found_ {};
};

/// Premultiplied ARGB32 rows (`strideWords` apart) back to straight RGBA bytes, rows from the top.
/// Fully transparent pixels become 0, 0, 0, 0.
std::vector<uint8_t> unpremultiplyToRgba(const uint32_t* argb, int width, int height, std::size_t strideWords);
/// One row of unpremultiplyToRgba: `width` words into 4 x width bytes at `rgba`.
void unpremultiplyRowToRgba(const uint32_t* argb, int width, uint8_t* rgba);

} // namespace engine
