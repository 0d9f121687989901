#pragma once

#include "engine/base/PixelBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class FrameBuffer;
}

namespace host {

/// Keeps an Android Bitmap's pixels (ARGB_8888: premultiplied R, G, B, A bytes, rows from the top) equal to the
/// frame buffer's, writing only the box of pixels that changed since the last copy, so the Java side redraws
/// only that box.
class BitmapFrame {
public:
    /// Copies what changed into `bitmap`, which holds at least width x height x 4 bytes; returns the box written
    /// (empty when nothing changed). A bitmap other than last time's, or another size, is written whole.
    engine::PixelBox update(const engine::FrameBuffer& frame, uint8_t* bitmap);
    /// The next update writes the whole bitmap.
    void forget();

private:
    engine::PixelBox changedBox(const engine::FrameBuffer& frame) const;

    std::vector<uint32_t> shown_;
    int width_ = 0;
    int height_ = 0;
    const uint8_t* bitmap_ = nullptr;
};

} // namespace host
