#include "engine/image/TintedCopies.h"

#include "engine/image/TintConversion.h"

#include <algorithm>
#include <pixman.h>

namespace engine {
namespace {

constexpr std::size_t kFewestCopies = 4;
constexpr std::size_t kMostCopies = 64;
constexpr std::size_t kBudgetBytes = std::size_t(256) << 10;
// Packed tints have 24 bits.
constexpr uint32_t kNoTint = ~0u;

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

std::size_t TintedCopies::capacityFor(int width, int height)
{
    const std::size_t bytes = std::max<std::size_t>(std::size_t(width) * std::size_t(height) * 4, 1);
    return std::clamp(kBudgetBytes / bytes, kFewestCopies, kMostCopies);
}

pixman_image_t* TintedCopies::get(Color3B tint, const uint32_t* words, int width, int height, const PixelBox& visible)
{
    if (copies_.empty()) {
        tints_.assign(capacityFor(width, height), kNoTint);
        lastUses_.assign(tints_.size(), 0);
        copies_.resize(tints_.size());
    }
    ++uses_;
    const uint32_t key = packed(tint);
    // A straight scan: the tints lie together in a few cache lines, and it finds any tint kept.
    if (const auto found = std::find(tints_.begin(), tints_.end(), key); found != tints_.end()) {
        const auto place = std::size_t(found - tints_.begin());
        lastUses_[place] = uses_;
        return copies_[place].image;
    }
    const auto place = std::size_t(std::min_element(lastUses_.begin(), lastUses_.end()) - lastUses_.begin());
    Copy& copy = copies_[place];
    if (!copy.image) {
        copy.pixels.assign(std::size_t(width) * std::size_t(height), 0);
        copy.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, copy.pixels.data(), width * 4);
        if (!copy.image) {
            return nullptr;
        }
    }
    tints_[place] = key;
    lastUses_[place] = uses_;
    tintVisible(tint, words, width, visible, copy.pixels.data());
    return copy.image;
}

void TintedCopies::clear()
{
    for (Copy& copy : copies_) {
        if (copy.image) {
            pixman_image_unref(copy.image);
        }
    }
    copies_.clear();
    tints_.clear();
    lastUses_.clear();
}

} // namespace engine
