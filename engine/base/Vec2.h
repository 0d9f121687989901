/*
 * Supplies the plain value types for positions and extents, with arithmetic done per component.
 * Both start at zero and are compared exactly, so results of different float sums may differ where
 * they look equal.
 */
#pragma once

#include <cmath>

namespace engine {

/// A point or a vector in points (y up).
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue)
        : x(xValue)
        , y(yValue)
    {
    }

    constexpr Vec2 operator+(const Vec2& other) const { return { x + other.x, y + other.y }; }
    constexpr Vec2 operator-(const Vec2& other) const { return { x - other.x, y - other.y }; }
    constexpr Vec2 operator-() const { return { -x, -y }; }
    constexpr Vec2 operator*(float factor) const { return { x * factor, y * factor }; }
    // The divisor is not checked; zero gives infinities or NaN under IEEE floats.
    constexpr Vec2 operator/(float divisor) const { return { x / divisor, y / divisor }; }
    Vec2& operator+=(const Vec2& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& other) const = default;

    // hypot avoids overflow in the intermediate squares; (3, 4) gives 5. It also keeps this and
    // distance from being constexpr.
    float length() const { return std::hypot(x, y); }
    float distance(const Vec2& other) const { return (*this - other).length(); }
};

/// A width and height in points.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float widthValue, float heightValue)
        : width(widthValue)
        , height(heightValue)
    {
    }

    // Scales both sides alike, so the aspect ratio stays the same apart from rounding.
    constexpr Size operator*(float factor) const { return { width * factor, height * factor }; }
    constexpr bool operator==(const Size& other) const = default;
};

} // namespace engine
