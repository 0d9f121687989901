#pragma once

#include "engine/base/Color.h"
#include "engine/base/PixelBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

/// Tinted copies of one picture's premultiplied ARGB32 words, kept for the tints asked for last. A particle effect's
/// tints follow its colours from start to finish, so the same few dozen come back frame after frame; a small picture
/// keeps that many, a big one a few, as each copy costs as much memory as the picture. When every place is taken,
/// the copy used longest ago is tinted anew in its own buffer under its own pixman image, so a new tint allocates
/// nothing. All copies come from the same words: clear() when they change.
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
    /// How many tints a picture of this size keeps at most.
    static std::size_t capacityFor(int width, int height);

private:
    struct Copy {
        std::vector<uint32_t> pixels;
        pixman_image_t* image = nullptr;
    };

    /// Each place's packed tint (kNoTint while empty) and when it was last asked for (0 while empty), apart from the
    /// copies, so a lookup and the choice of the oldest read few cache lines.
    std::vector<uint32_t> tints_;
    std::vector<uint64_t> lastUses_;
    std::vector<Copy> copies_;
    uint64_t uses_ = 0;
};

} // namespace engine
