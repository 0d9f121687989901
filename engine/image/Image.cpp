/*
 * Fills an image from a PNG file, PNG bytes or raw RGBA, and writes it out as PNG. Both decoding
 * loaders empty the image first and end in initWithRawData, the one place that sets a size with
 * pixels, so a failure on the way leaves nothing of the old picture.
 */
#include "engine/image/Image.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/image/PngCodec.h"

#include <cassert>

namespace engine {

Image* Image::create() { return static_cast<Image*>((new Image)->autorelease()); }

void Image::clear()
{
    width_ = 0;
    height_ = 0;
    data_ = {};
}

bool Image::initWithImageFile(const std::string& filename)
{
    clear();
    const std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    if (!FileUtils::getInstance().isFileExist(filename)) {
        warn("IMAGE: cannot find %s", filename.c_str());
        return false;
    }
    PngPixels pixels;
    std::string error;
    if (!decodePngFile(path, pixels, error)) {
        warn("IMAGE: cannot decode %s (%s)", filename.c_str(), error.c_str());
        return false;
    }
    return initWithRawData(std::move(pixels.rgba), pixels.width, pixels.height);
}

bool Image::initWithImageData(const uint8_t* bytes, std::size_t length, const std::string& nameForLog)
{
    clear();
    PngPixels pixels;
    std::string error;
    if (!decodePngBytes(bytes, length, pixels, error)) {
        warn("IMAGE: cannot decode %s (%s)", nameForLog.c_str(), error.c_str());
        return false;
    }
    return initWithRawData(std::move(pixels.rgba), pixels.width, pixels.height);
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height)
{
    // Widened before multiplying, since the byte count can pass what an int holds: 30000 x 30000 x
    // 4 is 3.6 billion. Builds with NDEBUG drop the check, so the caller must get the size right.
    assert(width >= 0 && height >= 0 && rgba.size() == std::size_t(width) * std::size_t(height) * 4);
    if (width == 0 || height == 0) {
        clear();
        return false;
    }
    width_ = width;
    height_ = height;
    data_ = std::move(rgba);
    return true;
}

bool Image::saveToFile(const std::string& path) const
{
    // Kept for an empty image, where the || stops before writePngFile can give a reason.
    std::string error = "image is empty";
    if (isEmpty() || !writePngFile(path, width_, height_, data_.data(), std::size_t(width_) * 4, error)) {
        warn("IMAGE: cannot write %s (%s)", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
