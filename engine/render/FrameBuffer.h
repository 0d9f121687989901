#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

class Image;

/// The window's pixels: premultiplied ARGB32 (native-endian 0xAARRGGBB words), rows from the top, no padding.
/// Starts transparent black.
class FrameBuffer {
public:
    /// Both sides positive.
    FrameBuffer(int width, int height);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// width x height words; the row of window y (points, y up) is height - 1 - floor(y).
    const uint32_t* getPixels() const { return pixels_.data(); }
    uint32_t* getPixels() { return pixels_.data(); }
    /// The same pixels as a pixman image; owned by the frame buffer.
    pixman_image_t* getPixmanImage() const { return image_; }

    /// Straight RGBA bytes, rows from the top (what a PNG or an Image holds).
    std::vector<uint8_t> toRgba() const;
    /// A new autoreleased Image of the pixels.
    Image* createImage() const;
    /// Writes the pixels as a PNG with alpha, atomically; false with one "RENDER:" log line when it cannot.
    bool writePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    pixman_image_t* image_;
};

} // namespace engine
