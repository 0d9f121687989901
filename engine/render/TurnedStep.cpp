/*
 * Draws a turned bilinear step a row at a time: coveredColumns gives the run of pixels the quad
 * covers, sampleTurnedRow samples just that run into scratch memory, and blendFactored puts it
 * into the target with one factor word for the whole step. Each row's run is worked out a row
 * ahead, for the prefetch, and carried over. A false return comes before anything is written, so
 * executeResampled can still composite the step with pixman.
 */
#include "engine/render/TurnedStep.h"

#include "engine/image/FactoredBlend.h"
#include "engine/image/TurnedBilinearPixels.h"
#include "engine/render/TurnedQuadCoverage.h"

#include <algorithm>
#include <pixman.h>
#include <utility>

namespace engine {
namespace {

constexpr int kPixelsALine = 16;

} // namespace

bool drawTurnedStep(const DrawOp& op, pixman_image_t* whole, const PixelBox& pixels, pixman_image_t* into, int targetX,
    int targetY, std::vector<uint32_t>& samples)
{
    if (pixman_image_get_format(into) != PIXMAN_a8r8g8b8) {
        return false;
    }
    const uint32_t factors = coverageWord(op, op.tintsByMask());
    const PixelOperator pixelOp = pixelOperatorOf(op);
    const std::size_t stride = std::size_t(pixman_image_get_stride(whole)) / sizeof(uint32_t);
    const PaddedPicture picture { pixman_image_get_data(whole) + std::size_t(op.top) * stride + std::size_t(op.left),
        op.width, op.height, stride };
    auto* targetRows = reinterpret_cast<uint8_t*>(pixman_image_get_data(into));
    const int targetStride = pixman_image_get_stride(into);
    // Pixel (pixels.x0, pixels.y0) lands on (targetX, targetY); rows advance in bytes, columns in
    // 4-byte words.
    const auto targetRun = [&](int y, int column) {
        return reinterpret_cast<uint32_t*>(targetRows + std::ptrdiff_t(targetY + y - pixels.y0) * targetStride)
            + (targetX + column - pixels.x0);
    };
    // One full row wide, so the longest run fits; a run's samples start at index 0, whatever its
    // first column.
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
        if (op.replaces) {
            // Where the mask is zero a replacing step clears the pixels.
            const int left = std::clamp(first, pixels.x0, pixels.x1);
            // For columns [10, 20) and a run of [13, 17), this clears 10 to 12 and 17 to 19. An
            // empty run clears the whole row, so this must come before the skip below.
            std::fill(targetRun(y, pixels.x0), targetRun(y, left), 0u);
            std::fill(targetRun(y, std::clamp(end, left, pixels.x1)), targetRun(y, pixels.x1), 0u);
        }
        if (first >= end) {
            continue;
        }
        sampleTurnedRow(picture, op.fixed, y, first, end, samples.data());
        blendFactored(samples.data(), targetRun(y, first), end - first, factors, pixelOp);
    }
    return true;
}

} // namespace engine
