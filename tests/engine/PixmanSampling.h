#pragma once

#include "engine/base/PixelBox.h"

#include <cstddef>
#include <cstdint>
#include <pixman.h>
#include <random>
#include <vector>

/// Premultiplied words, a quarter of them opaque, each colour channel within its alpha.
inline std::vector<uint32_t> randomPremultiplied(std::mt19937& random, std::size_t count)
{
    std::vector<uint32_t> words(count);
    for (uint32_t& word : words) {
        const uint32_t alpha = random() % 4 == 0 ? 255 : random() % 256;
        word = alpha << 24;
        for (int channel = 0; channel < 3; ++channel) {
            word |= (random() % (alpha + 1)) << (8 * channel);
        }
    }
    return words;
}

/// The reference the engine's samplers are held to: pixman's bilinear fetch of the padded picture (`stride` words a
/// row) through the 16.16 matrix rows `fixed` (target pixel to picture pixel), over `box` of the target.
inline std::vector<uint32_t> sampledByPixman(const uint32_t* pixels, int width, int height, std::size_t stride,
    const int32_t (&fixed)[2][3], const engine::PixelBox& box)
{
    const int boxWidth = box.x1 - box.x0, boxHeight = box.y1 - box.y0;
    std::vector<uint32_t> out(std::size_t(boxWidth) * std::size_t(boxHeight), 0x5a5a5a5a);
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, width, height, const_cast<uint32_t*>(pixels), int(stride * sizeof(uint32_t)));
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, boxWidth, boxHeight, out.data(), boxWidth * 4);
    pixman_transform transform;
    pixman_transform_init_identity(&transform);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            transform.matrix[row][column] = fixed[row][column];
        }
    }
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, box.x0, box.y0, 0, 0, 0, 0, boxWidth, boxHeight);
    pixman_image_unref(target);
    pixman_image_unref(source);
    return out;
}
