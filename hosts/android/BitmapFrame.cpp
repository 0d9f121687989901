/*
 * Keeps a bitmap in step with the engine's frame buffer by remembering in shown_ the pixels last
 * copied. update takes the whole frame when the bitmap or size is new, and otherwise asks
 * changedBox for the smallest box holding the differences. It writes that box to the bitmap and to
 * shown_ together, so the next comparison starts from what the bitmap holds.
 */
#include "hosts/android/BitmapFrame.h"

#include "engine/render/FrameBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace host {
namespace {

// Every Android ABI is little-endian, so the bitmap's R, G, B, A bytes are one word with red and blue swapped.
static_assert(std::endian::native == std::endian::little);

void writeBitmapRow(const uint32_t* argb, uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t word = argb[i];
        // For 0xFF112233 the mask keeps 0xFF002200, red 0x11 moves to the low byte and blue 0x33
        // up, giving 0xFF332211, stored as bytes 11 22 33 FF.
        const uint32_t rgba = (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
        std::memcpy(out + size_t(i) * 4, &rgba, sizeof rgba);
    }
}

} // namespace

engine::PixelBox BitmapFrame::changedBox(const engine::FrameBuffer& frame) const
{
    const uint32_t* pixels = frame.getPixels();
    const size_t rowBytes = size_t(width_) * sizeof(uint32_t);
    // The box starts inside out, so the first differing row sets all four sides.
    engine::PixelBox box { width_, height_, 0, 0 };
    for (int y = 0; y < height_; ++y) {
        const uint32_t* now = pixels + size_t(y) * size_t(width_);
        const uint32_t* before = shown_.data() + size_t(y) * size_t(width_);
        if (std::memcmp(now, before, rowBytes) == 0) {
            continue;
        }
        // memcmp found a difference in this row, so both scans stop inside it: changes at columns
        // 1 and 3 give left 1 and right 4.
        int left = 0;
        while (now[left] == before[left]) {
            ++left;
        }
        int right = width_;
        while (now[right - 1] == before[right - 1]) {
            --right;
        }
        box = { std::min(box.x0, left), std::min(box.y0, y), std::max(box.x1, right), y + 1 };
    }
    return box.isEmpty() ? engine::PixelBox {} : box;
}

engine::PixelBox BitmapFrame::update(const engine::FrameBuffer& frame, uint8_t* bitmap)
{
    engine::PixelBox box;
    if (bitmap != bitmap_ || frame.getWidth() != width_ || frame.getHeight() != height_) {
        width_ = frame.getWidth();
        height_ = frame.getHeight();
        bitmap_ = bitmap;
        shown_.assign(size_t(width_) * size_t(height_), 0);
        box = { 0, 0, width_, height_ };
    } else {
        box = changedBox(frame);
    }
    const uint32_t* pixels = frame.getPixels();
    for (int y = box.y0; y < box.y1; ++y) {
        const size_t row = size_t(y) * size_t(width_);
        writeBitmapRow(pixels + row + size_t(box.x0), bitmap + (row + size_t(box.x0)) * 4, box.x1 - box.x0);
        std::copy(pixels + row + size_t(box.x0), pixels + row + size_t(box.x1), shown_.begin() + long(row) + box.x0);
    }
    return box;
}

void BitmapFrame::forget() { bitmap_ = nullptr; }

} // namespace host
