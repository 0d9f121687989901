#include "engine/image/PixelConversion.h"

namespace engine {

void premultiplyRgba(const uint8_t* rgba, std::size_t count, uint32_t* argb)
{
    for (std::size_t index = 0; index < count; ++index, rgba += 4) {
        const uint32_t alpha = rgba[3];
        argb[index] = alpha << 24 | multiplyBytes(rgba[0], alpha) << 16 | multiplyBytes(rgba[1], alpha) << 8
            | multiplyBytes(rgba[2], alpha);
    }
}

std::vector<uint8_t> unpremultiplyToRgba(const uint32_t* argb, int width, int height, std::size_t strideWords)
{
    std::vector<uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    uint8_t* out = rgba.data();
    for (int row = 0; row < height; ++row) {
        const uint32_t* word = argb + std::size_t(row) * strideWords;
        for (int column = 0; column < width; ++column, out += 4) {
            const uint32_t pixel = word[column];
            const uint32_t alpha = pixel >> 24;
            if (alpha == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Rounded, and clamped because a composite may leave a channel slightly above its alpha.
            const auto straight = [alpha](uint32_t channel) {
                const uint32_t value = (channel * 255 + alpha / 2) / alpha;
                return uint8_t(value > 255 ? 255 : value);
            };
            out[0] = straight((pixel >> 16) & 0xff);
            out[1] = straight((pixel >> 8) & 0xff);
            out[2] = straight(pixel & 0xff);
            out[3] = uint8_t(alpha);
        }
    }
    return rgba;
}

} // namespace engine
