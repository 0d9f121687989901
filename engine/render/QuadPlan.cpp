#include "engine/render/QuadPlan.h"

#include "engine/image/PixelConversion.h"
#include "engine/image/Texture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <pixman.h>
#include <utility>

namespace engine {
namespace {

// Node transforms are floats: an anchor at half a pixel times a scale of 1 may land 1e-5 off a whole pixel.
// Snapping that to a blit changes no visible pixel and saves the resampling.
constexpr double kWholePixelSlack = 1e-3;
constexpr double kUnitSlack = 1e-6;

bool isNear(double value, double target, double slack) { return std::abs(value - target) <= slack; }
bool isWhole(double value) { return isNear(value, std::round(value), kWholePixelSlack); }

// The first pixel whose centre is at or past `edge`: quad edges include the centres on their left and top sides.
// An edge a hair off a pixel boundary or centre counts as on it, so float noise moves no edge by a pixel.
int firstCentreFrom(double edge)
{
    const double shifted = edge - 0.5;
    return int(isWhole(shifted) ? std::round(shifted) : std::ceil(shifted));
}

// pixman's inverse of a quad's picture-to-target transform (a, b, c, d, x, y as its rows' columns), in 16.16; false
// when it has none. A frame plans the transforms of the frame before, and inverting one costs more than the rest of
// planning it, so the last inverses are remembered: the same doubles give the same matrix.
bool invertToFixed(const std::array<double, 6>& forward, pixman_transform& fixed)
{
    struct Inverse {
        std::array<double, 6> forward;
        pixman_transform fixed;
        bool known = false;
    };
    thread_local std::array<Inverse, 256> remembered {};
    uint64_t key = 0;
    for (const double value : forward) {
        key = (key ^ std::bit_cast<uint64_t>(value)) * 0x9e3779b97f4a7c15ull;
    }
    Inverse& slot = remembered[key >> 56];
    // Bits, not values: zero's two signs are two keys, which costs a miss at most.
    if (slot.known && std::memcmp(slot.forward.data(), forward.data(), sizeof(forward)) == 0) {
        fixed = slot.fixed;
        return true;
    }
    pixman_f_transform matrix;
    pixman_f_transform_init_identity(&matrix);
    matrix.m[0][0] = forward[0];
    matrix.m[0][1] = forward[2];
    matrix.m[0][2] = forward[4];
    matrix.m[1][0] = forward[1];
    matrix.m[1][1] = forward[3];
    matrix.m[1][2] = forward[5];
    pixman_f_transform backward;
    if (!pixman_f_transform_invert(&backward, &matrix)
        || !pixman_transform_from_pixman_f_transform(&fixed, &backward)) {
        return false;
    }
    slot = { forward, fixed, true };
    return true;
}

} // namespace

bool planQuad(const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld,
    const QuadStyle& style, const PixelBox& clip, int targetHeight, DrawOp& op)
{
    const int left = std::max(0, int(std::lround(textureRect.getMinX())));
    const int top = std::max(0, int(std::lround(textureRect.getMinY())));
    const int right = std::min(texture.getPixelsWide(), int(std::lround(textureRect.getMaxX())));
    const int bottom = std::min(texture.getPixelsHigh(), int(std::lround(textureRect.getMaxY())));
    if (style.opacity == 0 || right <= left || bottom <= top || clip.isEmpty()) {
        return false;
    }
    const int quadHeight = bottom - top;
    // Only the part of the picture that is not transparent is drawn: outside it every sample is transparent, so the
    // pixels are the same, and a layer that fills little of its canvas costs little.
    const PixelBox drawn = PixelBox { left, top, right, bottom }.intersection(texture.getVisibleBox());
    if (drawn.isEmpty()) {
        return false;
    }
    const int drawnLeft = drawn.x0, drawnTop = drawn.y0;
    const int drawnWidth = drawn.x1 - drawn.x0, drawnHeight = drawn.y1 - drawn.y0;
    const int skipX = drawnLeft - left, skipY = drawnTop - top;

    // Picture pixel (u, v), v down, to target pixel: through the quad's y-up space, world space, then the
    // target's top-down rows. Doubles, since pixman's 16.16 inverse is taken from this.
    const AffineTransform& n = quadToWorld;
    const double fa = n.a, fb = -double(n.b), fc = -double(n.c), fd = n.d;
    const double fx = double(n.c) * quadHeight + n.tx;
    const double fy = targetHeight - double(n.d) * quadHeight - n.ty;
    if (!(std::isfinite(fa) && std::isfinite(fb) && std::isfinite(fc) && std::isfinite(fd) && std::isfinite(fx)
            && std::isfinite(fy))) {
        return false;
    }

    const bool unitLinear = isNear(fa, 1, kUnitSlack) && isNear(fd, 1, kUnitSlack) && isNear(fb, 0, kUnitSlack)
        && isNear(fc, 0, kUnitSlack);
    // Far outside the target is simply off screen; the limit keeps the float to int conversion defined.
    const auto limit = [](double value) { return std::clamp(value, -1e6, 1e6); };

    op = DrawOp {};
    op.blend = style.blend;
    op.opacity = style.opacity;
    op.tint = style.tint;
    op.texture = &texture;
    op.pixelsId = texture.getPixelsId();
    op.left = drawnLeft;
    op.top = drawnTop;
    op.width = drawnWidth;
    op.height = drawnHeight;

    if (unitLinear && isWhole(fx) && isWhole(fy)) {
        op.kind = DrawOp::Kind::Blit;
        op.offsetX = int(std::lround(limit(fx))) + skipX;
        op.offsetY = int(std::lround(limit(fy))) + skipY;
        op.box
            = PixelBox { op.offsetX, op.offsetY, op.offsetX + drawnWidth, op.offsetY + drawnHeight }.intersection(clip);
        // An opaque picture over anything is a copy, several times cheaper than blending (full-screen backdrops).
        op.replaces = style.blend == BlendMode::Normal && style.opacity == 255 && texture.isOpaque();
    } else {
        // A whole-pixel mirror or quarter turn maps pixel centres onto pixel centres: nearest gives the same pixels
        // without the cost of bilinear weights.
        const auto isUnitEntry
            = [](double value) { return isNear(value, 0, kUnitSlack) || isNear(std::abs(value), 1, kUnitSlack); };
        const bool pixelAligned = isUnitEntry(fa) && isUnitEntry(fb) && isUnitEntry(fc) && isUnitEntry(fd)
            && isNear(std::abs(fa * fd - fb * fc), 1, kUnitSlack) && isWhole(fx) && isWhole(fy);
        op.kind = pixelAligned ? DrawOp::Kind::Nearest : DrawOp::Kind::Bilinear;
        pixman_transform fixed;
        if (!invertToFixed({ fa, fb, fc, fd, fx, fy }, fixed)) {
            return false;
        }
        // The drawn part's view starts skipX, skipY pixels into the rectangle: whole pixels, so shifting the
        // sampling by exactly that keeps every sample of the untrimmed picture.
        fixed.matrix[0][2] -= skipX * pixman_fixed_1;
        fixed.matrix[1][2] -= skipY * pixman_fixed_1;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                op.fixed[row][column] = fixed.matrix[row][column];
            }
        }
        // Like a GL quad: the pixels whose centres lie inside the quad, sampled clamped to the picture's edge pixels.
        // Upright, that is a box of whole pixels; turned, each row's run is found when drawing.
        const bool upright
            = (std::abs(fb) * drawnWidth <= kWholePixelSlack && std::abs(fc) * drawnHeight <= kWholePixelSlack)
            || (std::abs(fa) * drawnWidth <= kWholePixelSlack && std::abs(fd) * drawnHeight <= kWholePixelSlack);
        const int drawnRight = skipX + drawnWidth, drawnBottom = skipY + drawnHeight;
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (const auto& [u, v] : { std::pair { skipX, skipY }, { drawnRight, skipY }, { skipX, drawnBottom },
                 { drawnRight, drawnBottom } }) {
            const double x = fa * u + fc * v + fx, y = fb * u + fd * v + fy;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        const PixelBox reach = upright ? PixelBox { firstCentreFrom(limit(minX)), firstCentreFrom(limit(minY)),
            firstCentreFrom(limit(maxX)), firstCentreFrom(limit(maxY)) }
                                       : PixelBox { int(std::floor(limit(minX))), int(std::floor(limit(minY))),
                                             int(std::ceil(limit(maxX))), int(std::ceil(limit(maxY))) };
        op.offsetX = int(std::floor(limit(fx)));
        op.offsetY = int(std::floor(limit(fy)));
        op.reach = reach.translated(-op.offsetX, -op.offsetY);
        if (!upright) {
            op.turned = true;
            op.corner[0] = float(fa * skipX + fc * skipY + fx - op.offsetX);
            op.corner[1] = float(fb * skipX + fd * skipY + fy - op.offsetY);
            op.across[0] = float(fa * drawnWidth);
            op.across[1] = float(fb * drawnWidth);
            op.down[0] = float(fc * drawnHeight);
            op.down[1] = float(fd * drawnHeight);
        }
        op.box = reach.intersection(clip);
        // Upright, an opaque picture puts an opaque sample on every pixel of its box (its edges are clamped), so it
        // hides what lies beneath as an opaque blit does.
        op.replaces = !op.turned && style.blend == BlendMode::Normal && style.opacity == 255 && texture.isOpaque();
        // One opaque pixel stretched (the photo's card) samples the same colour everywhere: a fill of its box.
        if (op.replaces && drawnWidth == 1 && drawnHeight == 1) {
            op.kind = DrawOp::Kind::Fill;
            op.fill = tintedWord(
                texture.getPixels()[std::size_t(drawnTop) * std::size_t(texture.getPixelsWide()) + drawnLeft],
                style.tint.r, style.tint.g, style.tint.b);
        }
    }
    return !op.box.isEmpty();
}

} // namespace engine
