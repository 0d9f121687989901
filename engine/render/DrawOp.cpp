#include "engine/render/DrawOp.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

// A word into a running hash: one multiply a word, since every step of every frame is hashed several times; finish
// mixes the whole once. Plenty for telling steps of one frame apart, and equal hashes are always compared in full.
uint64_t absorb(uint64_t running, uint64_t word)
{
    const uint64_t z = (running ^ word) * 0x9e3779b97f4a7c15ull;
    return z ^ (z >> 32);
}

// splitmix64's finaliser.
uint64_t finish(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t pairOf(int a, int b) { return uint64_t(uint32_t(a)) | uint64_t(uint32_t(b)) << 32; }

// The sampling translation moved to whole-pixel offset zero: the same for a picture placed anywhere on whole pixels.
int64_t placedTranslation(const DrawOp& op, int row)
{
    // With a factor of 65536 (1.0 in 16.16), a translation of -655360 at offset 10 and one of
    // -1638400 at offset 25 both give 0. The factors are widened to 64 bits first, so the products
    // do not overflow.
    return int64_t(op.fixed[row][2]) + int64_t(op.fixed[row][0]) * op.offsetX + int64_t(op.fixed[row][1]) * op.offsetY;
}

// The tint the picture's samples carry.
Color3B sampledTint(const DrawOp& op) { return op.tintsByMask() ? Color3B::white() : op.tint; }

uint64_t packTint(Color3B tint) { return uint64_t(tint.r) | uint64_t(tint.g) << 8 | uint64_t(tint.b) << 16; }

// Equal floats give equal bits but for zero's two signs, which adding zero folds together.
uint64_t bitsOf(float value) { return std::bit_cast<uint32_t>(value + 0.0f); }

uint64_t pairOf(const float (&values)[2]) { return bitsOf(values[0]) | bitsOf(values[1]) << 32; }

} // namespace

bool DrawOp::isSamePicture(const DrawOp& other) const
{
    return kind == other.kind && blend == other.blend && sampledTint(*this) == sampledTint(other)
        && pixelsId == other.pixelsId && left == other.left && top == other.top && width == other.width
        && height == other.height && fixed[0][0] == other.fixed[0][0] && fixed[0][1] == other.fixed[0][1]
        && fixed[1][0] == other.fixed[1][0] && fixed[1][1] == other.fixed[1][1]
        && placedTranslation(*this, 0) == placedTranslation(other, 0)
        && placedTranslation(*this, 1) == placedTranslation(other, 1) && reach == other.reach && turned == other.turned
        && corner[0] == other.corner[0] && corner[1] == other.corner[1] && across[0] == other.across[0]
        && across[1] == other.across[1] && down[0] == other.down[0] && down[1] == other.down[1];
}

bool DrawOp::operator==(const DrawOp& other) const
{
    return isSamePicture(other) && opacity == other.opacity && tint == other.tint && replaces == other.replaces
        && fill == other.fill && box == other.box && offsetX == other.offsetX && offsetY == other.offsetY;
}

bool DrawOp::isRepaintOf(const DrawOp& before) const
{
    if (kind == Kind::Fill || !texture || texture != before.texture) {
        return false;
    }
    DrawOp repainted = before;
    repainted.pixelsId = pixelsId;
    return repainted == *this;
}

PixelBox DrawOp::boxShowing(const PixelBox& pictureArea) const
{
    const PixelBox area = pictureArea.translated(-left, -top).intersection({ 0, 0, width, height });
    if (kind == Kind::Fill || area.isEmpty()) {
        return kind == Kind::Fill ? box : PixelBox {};
    }
    if (kind == Kind::Blit) {
        return area.translated(offsetX, offsetY).intersection(box);
    }
    // A target pixel's centre q maps to p = M q + t in the picture, and its sample reads the pixels within one of p
    // (clamped to the edge pixels), so the area grows by one pixel before it is mapped back.
    const double a = fixed[0][0] / 65536.0, b = fixed[0][1] / 65536.0, c = fixed[1][0] / 65536.0,
                 d = fixed[1][1] / 65536.0;
    const double tx = fixed[0][2] / 65536.0, ty = fixed[1][2] / 65536.0;
    const double determinant = a * d - b * c;
    if (!(std::abs(determinant) > 1e-12)) {
        return box;
    }
    double low[2] = { 1e300, 1e300 }, high[2] = { -1e300, -1e300 };
    for (const double px : { area.x0 - 1.0, area.x1 + 1.0 }) {
        for (const double py : { area.y0 - 1.0, area.y1 + 1.0 }) {
            const double qx = (d * (px - tx) - b * (py - ty)) / determinant;
            const double qy = (a * (py - ty) - c * (px - tx)) / determinant;
            low[0] = std::min(low[0], qx);
            low[1] = std::min(low[1], qy);
            high[0] = std::max(high[0], qx);
            high[1] = std::max(high[1], qy);
        }
    }
    // Pixel x has its centre at x + 0.5; one more pixel each side takes up the fixed-point rounding.
    const auto first = [](double value) { return int(std::clamp(std::floor(value - 0.5) - 1, -1e9, 1e9)); };
    const auto pastLast = [](double value) { return int(std::clamp(std::ceil(value - 0.5) + 2, -1e9, 1e9)); };
    return PixelBox { first(low[0]), first(low[1]), pastLast(high[0]), pastLast(high[1]) }.intersection(box);
}

namespace {

// What pictureHash hashes, before finishing: hash() goes on from there.
uint64_t absorbPicture(const DrawOp& op)
{
    uint64_t h = absorb(uint64_t(op.kind) | uint64_t(op.blend) << 8 | packTint(sampledTint(op)) << 16, op.pixelsId);
    h = absorb(h, pairOf(op.left, op.top));
    h = absorb(h, pairOf(op.width, op.height));
    h = absorb(h, pairOf(op.fixed[0][0], op.fixed[0][1]));
    h = absorb(h, pairOf(op.fixed[1][0], op.fixed[1][1]));
    h = absorb(h, uint64_t(placedTranslation(op, 0)));
    h = absorb(h, uint64_t(placedTranslation(op, 1)));
    h = absorb(h, pairOf(op.reach.x0, op.reach.y0));
    h = absorb(h, pairOf(op.reach.x1, op.reach.y1));
    if (op.turned) {
        h = absorb(h, pairOf(op.corner));
        h = absorb(h, pairOf(op.across));
        h = absorb(h, pairOf(op.down));
    }
    return h;
}

} // namespace

uint64_t DrawOp::pictureHash() const { return finish(absorbPicture(*this)); }

uint64_t DrawOp::hash() const
{
    uint64_t h = absorb(absorbPicture(*this), uint64_t(replaces) | uint64_t(opacity) << 8 | packTint(tint) << 16);
    h = absorb(h, fill);
    h = absorb(h, pairOf(box.x0, box.y0));
    h = absorb(h, pairOf(box.x1, box.y1));
    return finish(absorb(h, pairOf(offsetX, offsetY)));
}

} // namespace engine
