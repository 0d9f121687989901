#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

/// A width x height picture of opaque words of scrambled colour, so no copy or blend finds runs to skip.
inline std::vector<uint32_t> opaqueNoise(int width, int height)
{
    std::vector<uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        pixels[index] = 0xff000000u | uint32_t(index * 2654435761u >> 8 & 0xffffff);
    }
    return pixels;
}

} // namespace bench
