#pragma once

#include "engine/base/PixelBox.h"
#include "engine/image/FactoredBlend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

/// Premultiplied ARGB32 pixels read by a sampler: `width` x `height`, `stride` pixels a row.
struct PictureView {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    std::size_t stride = 0;
};

/// An upright (scaled or mirrored, not turned) mapping of target pixels onto picture pixels, pixman's 16.16 fixed
/// point: target pixel (x, y) reads the picture at (stepX (x + 1/2) + originX, stepY (y + 1/2) + originY).
struct UprightMapping {
    int32_t stepX = 0, originX = 0, stepY = 0, originY = 0;
};

/// Samples a picture bilinear where an upright mapping puts target pixels on it, its edge pixels padding it beyond
/// its edges, bit for bit what pixman makes with PIXMAN_FILTER_BILINEAR and PIXMAN_REPEAT_PAD: the point less one half
/// picture pixel, its whole part the top-left tap, the top 7 bits of its fraction the next taps' weights, the four
/// weighted taps summed exactly and shifted down by 14 per channel. An empty picture samples transparent.
///
/// The columns' taps are worked out once for a span of target columns, so a span is sampled in as many runs of rows
/// as suit the caller (few rows at a time stay in the cache while they are blended). Keeps its scratch memory from
/// span to span.
class UprightBilinearSampler {
public:
    UprightBilinearSampler();
    ~UprightBilinearSampler();
    UprightBilinearSampler(const UprightBilinearSampler&) = delete;
    UprightBilinearSampler& operator=(const UprightBilinearSampler&) = delete;

    /// Target columns [x0, x1) of the picture under the mapping; the picture's pixels must outlive the sampling.
    void plan(const PictureView& picture, const UprightMapping& mapping, int x0, int x1);
    /// Target rows [y0, y1) of the planned columns, their width a row.
    void sampleRows(int y0, int y1, uint32_t* target);
    /// Target rows [y0, y1) of the planned columns put onto `target` (row y0 first, `targetStride` words a row) as
    /// blendFactored puts samples with `factors` and `op`, in one pass that never writes the samples out.
    void blendRows(int y0, int y1, uint32_t* target, std::size_t targetStride, uint32_t factors, PixelOperator op);

private:
    struct Plan;
    bool hasPixels() const;
    /// Weighs the picture's row pair that target row `y` reads, unless it is weighed already.
    void weighRowsOf(int y);
    /// Blends from picture rows weighed along the target's columns, rather than from weighed row pairs.
    bool blendsFromLines() const;
    void blendRowsFromLines(
        int y0, int y1, uint32_t* target, std::size_t targetStride, uint32_t factors, PixelOperator op);
    std::pair<int, int> blendedPart(std::pair<int, int> coloured, PixelOperator op) const;

    PictureView picture_;
    UprightMapping mapping_;
    int x0_ = 0, x1_ = 0;
    std::unique_ptr<Plan> plan_;
};

/// The target pixels of `box` at once, its width a row.
void sampleUprightBilinear(
    const PictureView& picture, const UprightMapping& mapping, const PixelBox& box, uint32_t* target);

} // namespace engine
