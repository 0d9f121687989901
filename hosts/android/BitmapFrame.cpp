#include "hosts/android/BitmapFrame.h"

#include "engine/render/FrameBuffer.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

void writeBitmapPixel(uint32_t argb, uint8_t* out)
{
    out[0] = static_cast<uint8_t>(argb >> 16);
    out[1] = static_cast<uint8_t>(argb >> 8);
    out[2] = static_cast<uint8_t>(argb);
    out[3] = static_cast<uint8_t>(argb >> 24);
}

} // namespace

engine::PixelBox BitmapFrame::changedBox(const engine::FrameBuffer& frame) const
{
    const uint32_t* pixels = frame.getPixels();
    const size_t rowBytes = size_t(width_) * sizeof(uint32_t);
    engine::PixelBox box { width_, height_, 0, 0 };
    for (int y = 0; y < height_; ++y) {
        const uint32_t* now = pixels + size_t(y) * size_t(width_);
        const uint32_t* before = shown_.data() + size_t(y) * size_t(width_);
        if (std::memcmp(now, before, rowBytes) == 0) {
            continue;
        }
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
        for (int x = box.x0; x < box.x1; ++x) {
            writeBitmapPixel(pixels[row + size_t(x)], bitmap + (row + size_t(x)) * 4);
        }
        std::copy(pixels + row + size_t(box.x0), pixels + row + size_t(box.x1), shown_.begin() + long(row) + box.x0);
    }
    return box;
}

void BitmapFrame::forget() { bitmap_ = nullptr; }

} // namespace host
