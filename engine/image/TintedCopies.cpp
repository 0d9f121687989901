#include "engine/image/TintedCopies.h"

#include "engine/image/TintConversion.h"

#include <algorithm>
#include <pixman.h>

namespace engine {
namespace {

constexpr std::size_t kCopies = 4;

uint32_t packed(Color3B tint) { return uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b; }

// Only words inside the visible box can tint to anything but 0, and a copy holds 0 outside it from its first tint.
void tintVisible(Color3B tint, const uint32_t* words, int width, const PixelBox& visible, uint32_t* into)
{
    if (visible.isEmpty()) {
        return;
    }
    const auto rowStart = [width](int row) { return std::size_t(row) * std::size_t(width); };
    // A box about as wide as the picture goes as one run, so the wide steps are not cut short at every row.
    if (2 * (visible.x1 - visible.x0) >= width) {
        const std::size_t first = rowStart(visible.y0) + std::size_t(visible.x0);
        const std::size_t end = rowStart(visible.y1 - 1) + std::size_t(visible.x1);
        tintWords(words + first, end - first, tint, into + first);
        return;
    }
    for (int row = visible.y0; row < visible.y1; ++row) {
        const std::size_t first = rowStart(row) + std::size_t(visible.x0);
        tintWords(words + first, std::size_t(visible.x1 - visible.x0), tint, into + first);
    }
}

} // namespace

pixman_image_t* TintedCopies::get(Color3B tint, const uint32_t* words, int width, int height, const PixelBox& visible)
{
    ++uses_;
    const uint32_t key = packed(tint);
    if (const auto found = std::find(tints_.begin(), tints_.end(), key); found != tints_.end()) {
        Copy& copy = copies_[std::size_t(found - tints_.begin())];
        copy.lastUse = uses_;
        return copy.image;
    }
    std::size_t place = copies_.size();
    if (place < kCopies) {
        Copy fresh;
        fresh.pixels.assign(std::size_t(width) * std::size_t(height), 0);
        fresh.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, fresh.pixels.data(), width * 4);
        if (!fresh.image) {
            return nullptr;
        }
        // Moving the vector keeps its buffer, which the image wraps.
        copies_.push_back(std::move(fresh));
        tints_.push_back(key);
    } else {
        place = std::size_t(std::min_element(copies_.begin(), copies_.end(), [](const Copy& a, const Copy& b) {
            return a.lastUse < b.lastUse;
        }) - copies_.begin());
    }
    Copy& copy = copies_[place];
    tints_[place] = key;
    copy.lastUse = uses_;
    tintVisible(tint, words, width, visible, copy.pixels.data());
    return copy.image;
}

void TintedCopies::clear()
{
    for (Copy& copy : copies_) {
        pixman_image_unref(copy.image);
    }
    copies_.clear();
    tints_.clear();
}

} // namespace engine
