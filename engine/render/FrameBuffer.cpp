#include "engine/render/FrameBuffer.h"

#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/image/PixelConversion.h"
#include "engine/image/PngCodec.h"

#include <cassert>
#include <pixman.h>

namespace engine {

FrameBuffer::FrameBuffer(int width, int height)
    : width_(width)
    , height_(height)
    , pixels_(std::size_t(width) * std::size_t(height), 0)
    , image_(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels_.data(), width * 4))
{
    assert(width > 0 && height > 0 && image_);
}

FrameBuffer::~FrameBuffer() { pixman_image_unref(image_); }

std::vector<uint8_t> FrameBuffer::toRgba() const
{
    return unpremultiplyToRgba(pixels_.data(), width_, height_, std::size_t(width_));
}

Image* FrameBuffer::createImage() const
{
    Image* image = Image::create();
    image->initWithRawData(toRgba(), width_, height_);
    return image;
}

bool FrameBuffer::writePng(const std::string& path) const
{
    const std::vector<uint8_t> rgba = toRgba();
    std::string error;
    if (!writePngFile(path, width_, height_, rgba.data(), std::size_t(width_) * 4, error)) {
        log("RENDER: cannot write %s (%s)", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
