#include "engine/image/Texture.h"

#include "engine/image/Image.h"

#include <algorithm>
#include <pixman.h>

namespace engine {
namespace {

constexpr std::size_t kTintedCopies = 4;

// x * y / 255, rounded to nearest: exact for every pair of bytes, so the same picture always gives the same words.
constexpr uint32_t multiplyBytes(uint32_t x, uint32_t y)
{
    const uint32_t product = x * y + 128;
    return (product + (product >> 8)) >> 8;
}

pixman_image_t* wrapPixels(std::vector<uint32_t>& pixels, int width, int height)
{
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * int(sizeof(uint32_t)));
}

} // namespace

Texture* Texture::createWithImage(const Image& image, const std::string& fileName)
{
    auto* texture = new Texture;
    return autoreleaseIfInitialised(texture, texture->initWithImage(image, fileName));
}

Texture::~Texture() { releaseImages(); }

void Texture::releaseImages()
{
    for (TintedCopy& copy : tinted_) {
        pixman_image_unref(copy.image);
    }
    tinted_.clear();
    if (image_) {
        pixman_image_unref(image_);
        image_ = nullptr;
    }
}

bool Texture::initWithImage(const Image& image, const std::string& fileName)
{
    releaseImages();
    pixels_.clear();
    width_ = height_ = 0;
    fileName_ = fileName;
    if (image.isEmpty()) {
        return false;
    }
    width_ = image.getWidth();
    height_ = image.getHeight();
    pixels_.resize(std::size_t(width_) * std::size_t(height_));
    const uint8_t* source = image.getData();
    for (uint32_t& word : pixels_) {
        const uint32_t alpha = source[3];
        word = alpha << 24 | multiplyBytes(source[0], alpha) << 16 | multiplyBytes(source[1], alpha) << 8
            | multiplyBytes(source[2], alpha);
        source += 4;
    }
    image_ = wrapPixels(pixels_, width_, height_);
    return image_ != nullptr;
}

pixman_image_t* Texture::getPixmanImage(Color3B tint) const
{
    if (tint == Color3B::white() || !image_) {
        return image_;
    }
    for (std::size_t index = 0; index < tinted_.size(); ++index) {
        if (tinted_[index].tint == tint) {
            std::rotate(
                tinted_.begin(), tinted_.begin() + std::ptrdiff_t(index), tinted_.begin() + std::ptrdiff_t(index) + 1);
            return tinted_[0].image;
        }
    }
    if (tinted_.size() == kTintedCopies) {
        pixman_image_unref(tinted_.back().image);
        tinted_.pop_back();
    }
    TintedCopy copy { tint, std::vector<uint32_t>(pixels_.size()), nullptr };
    for (std::size_t index = 0; index < pixels_.size(); ++index) {
        const uint32_t word = pixels_[index];
        copy.pixels[index] = (word & 0xff000000u) | multiplyBytes((word >> 16) & 0xff, tint.r) << 16
            | multiplyBytes((word >> 8) & 0xff, tint.g) << 8 | multiplyBytes(word & 0xff, tint.b);
    }
    copy.image = wrapPixels(copy.pixels, width_, height_);
    tinted_.insert(tinted_.begin(), std::move(copy));
    return tinted_.front().image;
}

} // namespace engine
