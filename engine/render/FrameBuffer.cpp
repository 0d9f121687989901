/*
 * Keeps one block of pixels and a pixman image over the same memory, so a write through either
 * shows in both. Handing out either one for writing clears the retained frame's valid flag. The
 * exports leave that flag alone and first convert the premultiplied words to straight RGBA.
 */
#include "engine/render/FrameBuffer.h"

#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/image/PixelConversion.h"
#include "engine/image/PngCodec.h"
#include "engine/render/RetainedFrame.h"

#include <cassert>
#include <pixman.h>

namespace engine {
namespace {

// Kept pictures may take several windows' worth of pixels (25 MB at 768 x 1024): they live only while shown.
constexpr int64_t kKeptPicturesPerWindow = 8;
// New kept pictures a frame may make: half a window's pixels, whose resampling takes about a frame's budget.
constexpr double kFreshShareOfWindow = 0.5;

} // namespace

// pixman draws straight into pixels_, so that vector must be built before image_ and must not be
// resized while the image lives. At 768 x 1024 the retained frame gets 6,291,456 kept pixels and
// 393,216 fresh ones.
FrameBuffer::FrameBuffer(int width, int height)
    : width_(width)
    , height_(height)
    , pixels_(std::size_t(width) * std::size_t(height), 0)
    , image_(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels_.data(), width * 4))
    , retained_(std::make_unique<RetainedFrame>(kKeptPicturesPerWindow * int64_t(width) * int64_t(height),
          int64_t(kFreshShareOfWindow * double(width) * double(height))))
{
    assert(width > 0 && height > 0 && image_);
}

FrameBuffer::~FrameBuffer()
{
    assert(!retained_->inUse && "frame buffer destroyed while a renderer draws into it");
    pixman_image_unref(image_);
}

uint32_t* FrameBuffer::getPixels()
{
    // A non-const buffer picks this overload even for a mere read, which then costs a whole
    // redraw.
    forgetDrawnFrame();
    return pixels_.data();
}

pixman_image_t* FrameBuffer::getPixmanImage()
{
    forgetDrawnFrame();
    return image_;
}

void FrameBuffer::forgetDrawnFrame() { retained_->valid = false; }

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
    // The stride here is in bytes, four a pixel; toRgba gives its source stride in words.
    if (!writePngFile(path, width_, height_, rgba.data(), std::size_t(width_) * 4, error)) {
        warn("RENDER: cannot write %s (%s)", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
