#pragma once

#include "engine/base/Color.h"
#include "engine/base/PixelBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

/// Tinted copies of one picture's premultiplied ARGB32 words, kept for the tints asked for last. When every place is
/// taken, the copy used longest ago is tinted anew in its own buffer under its own pixman image, so a new tint
/// allocates nothing. All copies must come from the same words: clear() when they change.
class TintedCopies {
public:
    TintedCopies() = default;
    ~TintedCopies() { clear(); }
    TintedCopies(const TintedCopies&) = delete;
    TintedCopies& operator=(const TintedCopies&) = delete;

    /// The width x height words multiplied by the tint (tintWords) as a pixman image; `visible` holds every word
    /// that is not 0 (visibleBoxOf, or the whole picture). Valid until clear() or until other tints take its place;
    /// null when pixman cannot wrap a copy.
    pixman_image_t* get(Color3B tint, const uint32_t* words, int width, int height, const PixelBox& visible);
    void clear();

private:
    struct Copy {
        uint64_t lastUse = 0;
        std::vector<uint32_t> pixels;
        pixman_image_t* image = nullptr;
    };

    /// Packed tints, one for each copy, apart from the copies so a lookup scans a few cache lines.
    std::vector<uint32_t> tints_;
    std::vector<Copy> copies_;
    uint64_t uses_ = 0;
};

} // namespace engine
