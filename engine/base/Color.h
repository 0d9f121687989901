#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

/// An opaque colour, 8 bits per channel (used for tints).
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    static constexpr Color3B white() { return { 255, 255, 255 }; }
    constexpr bool operator==(const Color3B& other) const = default;
};

/// A colour with alpha, 8 bits per channel, straight (not premultiplied).
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& other) const = default;
};

/// A colour with alpha in 0..1, straight.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F& other) const = default;
};

/// A channel between two values at a progress, rounded into 0..255 (eased progress may overshoot either end).
inline uint8_t mixChannel(uint8_t from, uint8_t to, float progress)
{
    return static_cast<uint8_t>(std::clamp(std::round(from + (to - from) * progress), 0.0f, 255.0f));
}

} // namespace engine
