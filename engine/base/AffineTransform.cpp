/*
 * Carries out the larger operations on 2D affine transforms: bounding a transformed rectangle,
 * chaining and inverting.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

Rect AffineTransform::apply(const Rect& rect) const
{
    // All four corners are needed, since rotation can make any of them the extreme. A quarter turn
    // (a 0, b 1, c -1, d 0) takes the box 0, 0, 2, 1 to -1, 0, 1, 2.
    const Vec2 corners[] = { apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
        apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY())) };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

AffineTransform AffineTransform::concat(const AffineTransform& then) const
{
    // Order matters: translation by 3 then scaling by 2 gives tx 6, the reverse gives 3.
    return { a * then.a + b * then.c, a * then.b + b * then.d, c * then.a + d * then.c, c * then.b + d * then.d,
        tx * then.a + ty * then.c + then.tx, tx * then.b + ty * then.d + then.ty };
}

AffineTransform AffineTransform::inverse() const
{
    const float determinant = a * d - b * c;
    // A transform that flattens the plane has no inverse; the identity is returned instead.
    if (determinant == 0) {
        return {};
    }
    const float inv = 1.0f / determinant;
    return { inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty) };
}

} // namespace engine
