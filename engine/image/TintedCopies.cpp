#include "engine/image/TintedCopies.h"

#include "engine/image/TintConversion.h"

#include <algorithm>
#include <bit>
#include <pixman.h>

namespace engine {
namespace {

constexpr std::size_t kWays = 4;
constexpr std::size_t kMostSets = 16;
constexpr std::size_t kBudgetBytes = std::size_t(256) << 10;
// Packed tints have 24 bits.
constexpr uint32_t kNoTint = ~0u;

uint32_t packed(Color3B tint) { return uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b; }

std::size_t setsFor(int width, int height)
{
    const std::size_t bytes = std::max<std::size_t>(std::size_t(width) * std::size_t(height) * 4, 1);
    return std::clamp<std::size_t>(std::bit_floor(kBudgetBytes / bytes / kWays), 1, kMostSets);
}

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

std::size_t TintedCopies::capacityFor(int width, int height) { return setsFor(width, height) * kWays; }

pixman_image_t* TintedCopies::get(Color3B tint, const uint32_t* words, int width, int height, const PixelBox& visible)
{
    if (copies_.empty()) {
        tints_.assign(capacityFor(width, height), kNoTint);
        copies_.resize(tints_.size());
    }
    ++uses_;
    const uint32_t key = packed(tint);
    // Fibonacci hashing, so neighbouring tints, as an effect's are, land in different sets; set counts are powers of 2.
    const std::size_t sets = copies_.size() / kWays;
    const std::size_t first = (std::size_t((key * 0x9E3779B1u) >> 16) & (sets - 1)) * kWays;
    const auto set = tints_.begin() + std::ptrdiff_t(first);
    if (const auto found = std::find(set, set + kWays, key); found != set + kWays) {
        Copy& copy = copies_[std::size_t(found - tints_.begin())];
        copy.lastUse = uses_;
        return copy.image;
    }
    const auto oldest
        = std::min_element(copies_.begin() + std::ptrdiff_t(first), copies_.begin() + std::ptrdiff_t(first + kWays),
            [](const Copy& a, const Copy& b) { return a.lastUse < b.lastUse; });
    const auto place = std::size_t(oldest - copies_.begin());
    Copy& copy = copies_[place];
    if (!copy.image) {
        copy.pixels.assign(std::size_t(width) * std::size_t(height), 0);
        copy.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, copy.pixels.data(), width * 4);
        if (!copy.image) {
            return nullptr;
        }
    }
    tints_[place] = key;
    copy.lastUse = uses_;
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
}

} // namespace engine
