/*
 * Gives a rectangle as a corner and a size, and derives its far edges and centre on demand, so
 * nothing can fall out of step when either changes. The tests and the union all work on those
 * edges.
 */
#pragma once

#include "engine/base/Vec2.h"

#include <algorithm>

namespace engine {

/// An axis-aligned rectangle: origin at its bottom-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y)
        , size(width, height)
    {
    }
    constexpr Rect(const Vec2& originValue, const Size& sizeValue)
        : origin(originValue)
        , size(sizeValue)
    {
    }

    constexpr float getMinX() const { return origin.x; }
    // Sizes are not normalised: with a negative width this lies left of getMinX, and containsPoint
    // then fails for every point.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    /// Edges count as inside.
    constexpr bool containsPoint(const Vec2& point) const
    {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& other) const
    {
        // Negates the four ways to be apart. Touching counts as meeting, so x ranges 0..10 and
        // 10..20 intersect if the y ranges do.
        return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY()
            || other.getMaxY() < getMinY());
    }
    /// The smallest rectangle holding both.
    Rect unionWithRect(const Rect& other) const
    {
        // A zero-sized rectangle still counts: the default one joined with (5, 5, 2, 2) gives (0,
        // 0, 7, 7).
        const float minX = std::min(getMinX(), other.getMinX());
        const float minY = std::min(getMinY(), other.getMinY());
        const float maxX = std::max(getMaxX(), other.getMaxX());
        const float maxY = std::max(getMaxY(), other.getMaxY());
        return { minX, minY, maxX - minX, maxY - minY };
    }
    constexpr bool operator==(const Rect& other) const = default;
};

} // namespace engine
