#include "engine/render/TurnedStep.h"

#include "engine/image/FactoredBlend.h"
#include "engine/image/TurnedBilinearPixels.h"
#include "engine/render/TurnedQuadCoverage.h"

#include <pixman.h>
#include <utility>

namespace engine {
namespace {

constexpr int kPixelsALine = 16;

} // namespace

bool drawTurnedStep(const DrawOp& op, pixman_image_t* view, const PixelBox& pixels, pixman_image_t* into, int targetX,
    int targetY, std::vector<uint32_t>& samples)
{
    if (op.replaces || pixman_image_get_format(into) != PIXMAN_a8r8g8b8) {
        return false;
    }
    // An added tint rides on the mask; a blended one is in the view's pixels already.
    const bool adds = op.blend == BlendMode::Additive;
    const uint32_t factors = coverageWord(op, adds);
    const PaddedPicture picture { pixman_image_get_data(view), pixman_image_get_width(view),
        pixman_image_get_height(view), std::size_t(pixman_image_get_stride(view)) / sizeof(uint32_t) };
    auto* targetRows = reinterpret_cast<uint8_t*>(pixman_image_get_data(into));
    const int targetStride = pixman_image_get_stride(into);
    const auto targetRun = [&](int y, int column) {
        return reinterpret_cast<uint32_t*>(targetRows + std::ptrdiff_t(targetY + y - pixels.y0) * targetStride)
            + (targetX + column - pixels.x0);
    };
    samples.resize(std::size_t(pixels.x1 - pixels.x0));
    std::pair<int, int> run = coveredColumns(op, pixels.y0, pixels.x0, pixels.x1);
    for (int y = pixels.y0; y < pixels.y1; ++y) {
        const auto [first, end] = run;
        // The next row's target memory is asked for while this row is sampled: each row starts a fresh stretch of
        // the frame, which the processor does not foresee.
        if (y + 1 < pixels.y1) {
            run = coveredColumns(op, y + 1, pixels.x0, pixels.x1);
            for (int column = run.first; column < run.second; column += kPixelsALine) {
                __builtin_prefetch(targetRun(y + 1, column), 1);
            }
        }
        if (first >= end) {
            continue;
        }
        sampleTurnedRow(picture, op.fixed, y, first, end, samples.data());
        blendFactored(
            samples.data(), targetRun(y, first), end - first, factors, adds ? PixelOperator::Add : PixelOperator::Over);
    }
    return true;
}

} // namespace engine
