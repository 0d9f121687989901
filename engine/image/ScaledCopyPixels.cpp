#include "engine/image/ScaledCopyPixels.h"

#include "engine/image/DoubledPixels.h"
#include "engine/image/Texture.h"
#include "engine/image/UprightBilinear.h"

#include <pixman.h>

namespace engine {

void resampleForScaledCopy(const uint32_t* picture, int width, int height, std::size_t stride, double scaleX,
    double scaleY, const PixelBox& kept, uint32_t* target)
{
    // A phone's 2x window makes most copies: a fixed kernel, quicker still than the upright sampler.
    if (scaleX == 2 && scaleY == 2) {
        makeDoubledCopy(picture, width, height, stride, kept, target);
    } else {
        // The sampler's target pixels are the whole copy's, so the kept part samples as the whole copy would.
        const UprightMapping mapping { Texture::scaledCopyStep(scaleX), 0, Texture::scaledCopyStep(scaleY), 0 };
        sampleUprightBilinear({ picture, width, height, stride }, mapping, kept, target);
    }
}

void resampleWithPixman(const uint32_t* picture, int width, int height, std::size_t stride, double scaleX,
    double scaleY, const PixelBox& kept, uint32_t* target)
{
    const int keptWidth = kept.x1 - kept.x0, keptHeight = kept.y1 - kept.y0;
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, width, height, const_cast<uint32_t*>(picture), int(stride * sizeof(uint32_t)));
    pixman_image_t* copy
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, keptWidth, keptHeight, target, keptWidth * int(sizeof(uint32_t)));
    if (source && copy) {
        pixman_transform backward;
        pixman_transform_init_scale(&backward, Texture::scaledCopyStep(scaleX), Texture::scaledCopyStep(scaleY));
        pixman_image_set_transform(source, &backward);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        // The source offset moves the sampling by whole copy pixels, so the kept part samples as the whole copy would.
        pixman_image_composite32(
            PIXMAN_OP_SRC, source, nullptr, copy, kept.x0, kept.y0, 0, 0, 0, 0, keptWidth, keptHeight);
    }
    if (source) {
        pixman_image_unref(source);
    }
    if (copy) {
        pixman_image_unref(copy);
    }
}

} // namespace engine
