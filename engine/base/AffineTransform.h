#pragma once

#include "engine/base/Rect.h"

namespace engine {

/// x' = a x + c y + tx,  y' = b x + d y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return { 1, 0, 0, 1, x, y }; }

    constexpr Vec2 apply(const Vec2& point) const
    {
        return { a * point.x + c * point.y + tx, b * point.x + d * point.y + ty };
    }
    /// The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& rect) const;
    /// This transform followed by `then`.
    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform inverse() const;
    constexpr bool isTranslationOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    constexpr bool operator==(const AffineTransform& other) const = default;
};

} // namespace engine
