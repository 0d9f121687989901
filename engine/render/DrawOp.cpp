/*
 * Compares and hashes recorded drawing steps at two levels: the same picture placed elsewhere on
 * whole pixels, and exactly the same step. The exact level builds on the looser one and adds the
 * place, the box and the fill. A field that enters a hash must also be compared at that level, or
 * equal steps could hash differently.
 */
#include "engine/render/DrawOp.h"

#include <bit>

namespace engine {
namespace {

// 64-bit mixing step (splitmix64's finaliser); plenty for telling steps of one frame apart.
uint64_t mix(uint64_t seed, uint64_t value)
{
    uint64_t z = seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The sampling translation moved to whole-pixel offset zero: the same for a picture placed anywhere on whole pixels.
int64_t placedTranslation(const DrawOp& op, int row)
{
    // With a factor of 65536 (1.0 in 16.16), a translation of -655360 at offset 10 and one of
    // -1638400 at offset 25 both give 0. The factors are widened to 64 bits first, so the products
    // do not overflow.
    return int64_t(op.fixed[row][2]) + int64_t(op.fixed[row][0]) * op.offsetX + int64_t(op.fixed[row][1]) * op.offsetY;
}

// Each field has bits of its own, with `replaces` alone above bit 47 so that a mask can drop it.
uint64_t packStyle(const DrawOp& op)
{
    return uint64_t(op.kind) | uint64_t(op.blend) << 8 | uint64_t(op.opacity) << 16 | uint64_t(op.tint.r) << 24
        | uint64_t(op.tint.g) << 32 | uint64_t(op.tint.b) << 40 | uint64_t(op.replaces) << 48;
}

// Equal floats give equal bits but for zero's two signs, which adding zero folds together.
uint64_t bitsOf(float value) { return std::bit_cast<uint32_t>(value + 0.0f); }

uint64_t pairOf(const float (&values)[2]) { return bitsOf(values[0]) | bitsOf(values[1]) << 32; }

} // namespace

// Box, offsets, fill and `replaces` are left out on purpose, as they may differ between two
// placings of one picture.
bool DrawOp::isSamePicture(const DrawOp& other) const
{
    return kind == other.kind && blend == other.blend && opacity == other.opacity && tint == other.tint
        && pixelsId == other.pixelsId && left == other.left && top == other.top && width == other.width
        && height == other.height && fixed[0][0] == other.fixed[0][0] && fixed[0][1] == other.fixed[0][1]
        && fixed[1][0] == other.fixed[1][0] && fixed[1][1] == other.fixed[1][1]
        && placedTranslation(*this, 0) == placedTranslation(other, 0)
        && placedTranslation(*this, 1) == placedTranslation(other, 1) && reach == other.reach && turned == other.turned
        && corner[0] == other.corner[0] && corner[1] == other.corner[1] && across[0] == other.across[0]
        && across[1] == other.across[1] && down[0] == other.down[0] && down[1] == other.down[1];
}

// Equal offsets and equal placed translations together mean equal raw translations, so those need
// no test of their own.
bool DrawOp::operator==(const DrawOp& other) const
{
    return isSamePicture(other) && replaces == other.replaces && fill == other.fill && box == other.box
        && offsetX == other.offsetX && offsetY == other.offsetY;
}

uint64_t DrawOp::pictureHash() const
{
    // The mask keeps the low 48 bits and so drops `replaces`, which isSamePicture does not
    // compare.
    uint64_t h = mix(packStyle(*this) & 0xffffffffffffull, pixelsId);
    // Going through uint32_t keeps a negative number in its own half: -1 becomes 0xffffffff
    // instead of filling the upper bits as well.
    h = mix(h, uint64_t(uint32_t(left)) | uint64_t(uint32_t(top)) << 32);
    h = mix(h, uint64_t(uint32_t(width)) | uint64_t(uint32_t(height)) << 32);
    h = mix(h, uint64_t(uint32_t(fixed[0][0])) | uint64_t(uint32_t(fixed[0][1])) << 32);
    h = mix(h, uint64_t(uint32_t(fixed[1][0])) | uint64_t(uint32_t(fixed[1][1])) << 32);
    h = mix(h, uint64_t(placedTranslation(*this, 0)));
    h = mix(h, uint64_t(placedTranslation(*this, 1)));
    h = mix(h, uint64_t(uint32_t(reach.x0)) | uint64_t(uint32_t(reach.y0)) << 32);
    h = mix(h, uint64_t(uint32_t(reach.x1)) | uint64_t(uint32_t(reach.y1)) << 32);
    // Upright pictures have zeros here, so the extra mixing is saved. Steps that compare equal
    // agree on `turned` and take the same path.
    if (turned) {
        h = mix(h, pairOf(corner));
        h = mix(h, pairOf(across));
        h = mix(h, pairOf(down));
    }
    return h;
}

uint64_t DrawOp::hash() const
{
    uint64_t h = mix(pictureHash(), uint64_t(replaces) | uint64_t(fill) << 8);
    h = mix(h, uint64_t(uint32_t(box.x0)) | uint64_t(uint32_t(box.y0)) << 32);
    h = mix(h, uint64_t(uint32_t(box.x1)) | uint64_t(uint32_t(box.y1)) << 32);
    return mix(h, uint64_t(uint32_t(offsetX)) | uint64_t(uint32_t(offsetY)) << 32);
}

} // namespace engine
