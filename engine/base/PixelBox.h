#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

/// A box of pixels of a target or a picture: columns x0..x1 - 1 and rows y0..y1 - 1, rows from the top.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x0 >= x1 || y0 >= y1; }
    /// Pixels inside; 0 when empty.
    int64_t getArea() const { return isEmpty() ? 0 : int64_t(x1 - x0) * int64_t(y1 - y0); }
    bool contains(const PixelBox& other) const
    {
        return other.x0 >= x0 && other.y0 >= y0 && other.x1 <= x1 && other.y1 <= y1;
    }
    PixelBox intersection(const PixelBox& other) const
    {
        return { std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1) };
    }
    /// The smallest box holding both; an empty box adds nothing.
    PixelBox unionWith(const PixelBox& other) const
    {
        if (isEmpty()) {
            return other;
        }
        if (other.isEmpty()) {
            return *this;
        }
        return { std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1) };
    }
    PixelBox translated(int dx, int dy) const { return { x0 + dx, y0 + dy, x1 + dx, y1 + dy }; }
    bool operator==(const PixelBox& other) const = default;
};

} // namespace engine
