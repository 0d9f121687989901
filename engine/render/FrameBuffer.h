#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

class Image;
class Renderer;
struct RetainedFrame;

/// The window's pixels: premultiplied ARGB32 (native-endian 0xAARRGGBB words), rows from the top, no padding.
/// Starts transparent black. It remembers how its last frame was drawn, so the next renderer on it redraws only
/// what changed (see Renderer).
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
    /// For writing: the next frame is drawn whole, since the pixels may no longer be what the last one drew.
    uint32_t* getPixels();
    /// The same pixels as a pixman image, for drawing into; owned by the frame buffer. As getPixels for writing.
    pixman_image_t* getPixmanImage();
    /// The pixels were changed other than by a renderer on this frame buffer: the next frame is drawn whole.
    void forgetDrawnFrame();

    /// Straight RGBA bytes, rows from the top (what a PNG or an Image holds).
    std::vector<uint8_t> toRgba() const;
    /// A new autoreleased Image of the pixels.
    Image* createImage() const;
    /// Writes the pixels as a PNG with alpha, atomically; false with one "RENDER:" log line when it cannot.
    bool writePng(const std::string& path) const;

private:
    friend class Renderer;

    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    pixman_image_t* image_;
    std::unique_ptr<RetainedFrame> retained_;
};

} // namespace engine
