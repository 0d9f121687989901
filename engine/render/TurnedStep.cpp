#include "engine/render/TurnedStep.h"

#include "engine/image/FactoredBlend.h"
#include "engine/image/PixelConversion.h"
#include "engine/image/TurnedBilinearPixels.h"
#include "engine/render/TurnedQuadCoverage.h"

#include <pixman.h>

namespace engine {

bool drawTurnedStep(const DrawOp& op, pixman_image_t* view, const PixelBox& pixels, pixman_image_t* into, int targetX,
    int targetY, std::vector<uint32_t>& samples)
{
    if (op.replaces || pixman_image_get_format(into) != PIXMAN_a8r8g8b8) {
        return false;
    }
    // The coverage mask's value: an added tint rides on it, a blended one is in the view's pixels already.
    const bool adds = op.blend == BlendMode::Additive;
    const uint32_t factors = adds ? uint32_t(op.opacity) << 24 | multiplyBytes(op.tint.r, op.opacity) << 16
            | multiplyBytes(op.tint.g, op.opacity) << 8 | multiplyBytes(op.tint.b, op.opacity)
                                  : op.opacity * 0x01010101u;
    const PaddedPicture picture { pixman_image_get_data(view), pixman_image_get_width(view),
        pixman_image_get_height(view), std::size_t(pixman_image_get_stride(view)) / sizeof(uint32_t) };
    auto* targetRows = reinterpret_cast<uint8_t*>(pixman_image_get_data(into));
    const int targetStride = pixman_image_get_stride(into);
    samples.resize(std::size_t(pixels.x1 - pixels.x0));
    for (int y = pixels.y0; y < pixels.y1; ++y) {
        const auto [first, end] = coveredColumns(op, y, pixels.x0, pixels.x1);
        if (first >= end) {
            continue;
        }
        sampleTurnedRow(picture, op.fixed, y, first, end, samples.data());
        auto* row = reinterpret_cast<uint32_t*>(targetRows + std::ptrdiff_t(targetY + y - pixels.y0) * targetStride);
        blendFactored(samples.data(), row + (targetX + first - pixels.x0), end - first, factors,
            adds ? PixelOperator::Add : PixelOperator::Over);
    }
    return true;
}

} // namespace engine
