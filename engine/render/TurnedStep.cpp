#include "engine/render/TurnedStep.h"

#include "engine/image/TurnedBilinearPixels.h"
#include "engine/render/TurnedQuadCoverage.h"

namespace engine {

void drawTurnedStep(const DrawOp& op, pixman_image_t* view, const PixelBox& pixels, bool byChannel,
    pixman_op_t pixmanOp, pixman_image_t* into, int targetX, int targetY, std::vector<uint32_t>& coverage,
    std::vector<uint32_t>& samples)
{
    const int width = pixels.x1 - pixels.x0, height = pixels.y1 - pixels.y0;
    pixman_image_t* mask = coverageOf(op, pixels, byChannel, coverage);
    // Pixels outside the quad keep whatever the memory held: their mask is zero, so they add nothing.
    samples.resize(std::size_t(width) * std::size_t(height));
    pixman_image_t* sampled
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, samples.data(), width * int(sizeof(uint32_t)));
    if (mask && sampled) {
        const PaddedPicture picture { pixman_image_get_data(view), pixman_image_get_width(view),
            pixman_image_get_height(view), std::size_t(pixman_image_get_stride(view)) / sizeof(uint32_t) };
        for (int y = pixels.y0; y < pixels.y1; ++y) {
            const auto [first, end] = coveredColumns(op, y, pixels.x0, pixels.x1);
            if (first < end) {
                sampleTurnedRow(picture, op.fixed, y, first, end,
                    samples.data() + std::size_t(y - pixels.y0) * std::size_t(width) + std::size_t(first - pixels.x0));
            }
        }
        pixman_image_composite32(pixmanOp, sampled, mask, into, 0, 0, 0, 0, targetX, targetY, width, height);
    }
    for (pixman_image_t* image : { mask, sampled }) {
        if (image) {
            pixman_image_unref(image);
        }
    }
}

} // namespace engine
