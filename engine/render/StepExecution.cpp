#include "engine/render/StepExecution.h"

#include "engine/image/PixelConversion.h"
#include "engine/image/PixelRowCopy.h"
#include "engine/image/Texture.h"
#include "engine/image/TintedOver.h"
#include "engine/image/UprightBilinear.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TurnedQuadCoverage.h"
#include "engine/render/TurnedStep.h"

#include <algorithm>
#include <cstdint>
#include <pixman.h>
#include <vector>

namespace engine {
namespace {

// 8-bit channel to pixman's 16-bit one.
uint16_t widen(uint32_t byte) { return uint16_t(byte * 257); }

struct PixmanImage {
    pixman_image_t* image = nullptr;
    ~PixmanImage()
    {
        if (image) {
            pixman_image_unref(image);
        }
    }
};

// A pixman view of part of a texture's pixels that reads its own edge pixels beyond its edges, as a GL texture
// clamped to its edge does: a frame never bleeds its neighbours in, and a stretched picture keeps its edge colours
// right up to the quad's edge instead of fading out over half a picture pixel.
pixman_image_t* viewOf(pixman_image_t* whole, int x, int y, int width, int height)
{
    if (!whole) {
        return nullptr;
    }
    const int stride = pixman_image_get_stride(whole);
    auto* first
        = reinterpret_cast<uint8_t*>(pixman_image_get_data(whole)) + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4;
    pixman_image_t* view
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, reinterpret_cast<uint32_t*>(first), stride);
    if (view) {
        pixman_image_set_repeat(view, PIXMAN_REPEAT_PAD);
    }
    return view;
}

pixman_op_t operatorOf(const DrawOp& op)
{
    if (op.replaces) {
        return PIXMAN_OP_SRC;
    }
    return op.blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
}

// The opacity (and, for additive tints, the colour) as a solid mask; null when nothing is to be multiplied. ADD with
// a component-alpha mask is exact (dst + src x mask per channel), so additive tints need no copy; OVER with such a
// mask would also scale the darkening of what lies beneath, hence the tinted copy.
pixman_image_t* maskOf(const DrawOp& op)
{
    if (op.tintsByMask()) {
        const pixman_color_t color { widen(multiplyBytes(op.tint.r, op.opacity)),
            widen(multiplyBytes(op.tint.g, op.opacity)), widen(multiplyBytes(op.tint.b, op.opacity)),
            widen(op.opacity) };
        pixman_image_t* mask = pixman_image_create_solid_fill(&color);
        pixman_image_set_component_alpha(mask, 1);
        return mask;
    }
    if (op.opacity != 255) {
        const pixman_color_t color { 0, 0, 0, widen(op.opacity) };
        return pixman_image_create_solid_fill(&color);
    }
    return nullptr;
}

// An upright picture added (not blended over) after bilinear resampling: the one kind pixman draws in one slow
// general pass. Its mask, if any, is solid, so the picture can be resampled on its own first.
bool resamplesFirst(const DrawOp& op)
{
    return op.kind == DrawOp::Kind::Bilinear && !op.turned && op.blend == BlendMode::Additive;
}

pixman_image_t* sourceOf(const DrawOp& op)
{
    return op.texture->getPixmanImage(op.tintsByMask() ? Color3B::white() : op.tint);
}

// What a kept picture holds: the step's samples alone (no opacity, no tint by mask, copied rather than blended),
// placed so that `whole`'s top-left is pixel (0, 0). Moving the offset by whole pixels and the sampling's
// translation by the matrix times the same pixels samples every pixel exactly as before.
DrawOp samplesAtOrigin(const DrawOp& op, const PixelBox& whole)
{
    DrawOp samples = op;
    samples.replaces = true;
    samples.blend = BlendMode::Normal;
    samples.opacity = 255;
    if (op.tintsByMask()) {
        samples.tint = Color3B::white();
    }
    // The sum is where the reach's corner samples, which 16.16 holds for any picture pixman can sample.
    for (auto& row : samples.fixed) {
        row[2] = int32_t(std::clamp<int64_t>(
            int64_t(row[2]) + int64_t(row[0]) * whole.x0 + int64_t(row[1]) * whole.y0, INT32_MIN, INT32_MAX));
    }
    samples.offsetX -= whole.x0;
    samples.offsetY -= whole.y0;
    samples.box = samples.reach.translated(samples.offsetX, samples.offsetY);
    return samples;
}

// A tinted blit blended over (or copied, when opaque, which OVER gives alike) is tinted word by word as it is
// blended, instead of from a tinted copy made for every new tint.
bool blendsTintedInOnePass(const DrawOp& op)
{
    return op.blend == BlendMode::Normal && op.tint != Color3B::white() && op.texture->getPixels();
}

void blendTintedBlit(const DrawOp& op, const PixelBox& area, pixman_image_t* into)
{
    const int sourceStride = op.texture->getPixelsWide();
    const int targetStride = pixman_image_get_stride(into) / 4;
    const uint32_t* source = op.texture->getPixels() + std::ptrdiff_t(area.y0 - op.offsetY + op.top) * sourceStride
        + (area.x0 - op.offsetX + op.left);
    uint32_t* target = pixman_image_get_data(into) + std::ptrdiff_t(area.y0) * targetStride + area.x0;
    for (int row = area.y0; row < area.y1; ++row, source += sourceStride, target += targetStride) {
        blendTintedOver(source, std::size_t(area.x1 - area.x0), op.tint, op.opacity, target);
    }
}

// Scaled or mirrored but not turned: the engine's own sampler makes pixman's bilinear samples, faster.
bool samplesUpright(const DrawOp& op)
{
    return op.kind == DrawOp::Kind::Bilinear && !op.turned && op.fixed[0][1] == 0 && op.fixed[1][0] == 0;
}

// Draws an upright step's part `pixels` at (targetX, targetY) of `into`: sampled by the engine's own sampler and
// blended with the step's operator and solid mask as the samples are made, which gives what pixman's one pass gives.
// False where it cannot: a target of another format, or the part not inside it.
bool blendUpright(const DrawOp& op, const PixelBox& pixels, pixman_image_t* into, int targetX, int targetY)
{
    const PixelBox placed { targetX, targetY, targetX + (pixels.x1 - pixels.x0), targetY + (pixels.y1 - pixels.y0) };
    if (pixman_image_get_format(into) != PIXMAN_a8r8g8b8
        || !PixelBox { 0, 0, pixman_image_get_width(into), pixman_image_get_height(into) }.contains(placed)) {
        return false;
    }
    pixman_image_t* whole = sourceOf(op);
    // No tinted copy: the step is left undone.
    if (!whole) {
        return true;
    }
    // The sampler calls nothing back, so no step re-enters it.
    thread_local UprightBilinearSampler sampler;
    const std::size_t stride = std::size_t(pixman_image_get_stride(whole)) / sizeof(uint32_t);
    const PictureView view { pixman_image_get_data(whole) + std::size_t(op.top) * stride + std::size_t(op.left),
        op.width, op.height, stride };
    sampler.plan(view, { op.fixed[0][0], op.fixed[0][2], op.fixed[1][1], op.fixed[1][2] }, pixels.x0, pixels.x1);
    const std::size_t intoStride = std::size_t(pixman_image_get_stride(into)) / sizeof(uint32_t);
    uint32_t* firstRow = pixman_image_get_data(into) + std::size_t(targetY) * intoStride + std::size_t(targetX);
    sampler.blendRows(
        pixels.y0, pixels.y1, firstRow, intoStride, coverageWord(op, op.tintsByMask()), pixelOperatorOf(op));
    return true;
}

void executeResampled(const DrawOp& op, const PixelBox& area, StepTarget& target)
{
    pixman_transform fixed;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            fixed.matrix[row][column] = row < 2 ? op.fixed[row][column] : (column == 2 ? pixman_fixed_1 : 0);
        }
    }
    const pixman_op_t pixmanOp = operatorOf(op);
    // Source coordinates are target pixels, so a step samples the same wherever it is drawn into.
    const auto drawInto = [&](pixman_image_t* into, const PixelBox& pixels, int targetX, int targetY) {
        if (samplesUpright(op) && !target.pixmanAlone && blendUpright(op, pixels, into, targetX, targetY)) {
            return;
        }
        pixman_image_t* whole = sourceOf(op);
        // Out of memory for a tinted copy or, below, the view: the step is left undone.
        if (!whole) {
            return;
        }
        if (op.turned && op.kind == DrawOp::Kind::Bilinear && !target.pixmanAlone && target.samples
            && drawTurnedStep(op, whole, pixels, into, targetX, targetY, *target.samples)) {
            return;
        }
        PixmanImage source { viewOf(whole, op.left, op.top, op.width, op.height) };
        if (!source.image) {
            return;
        }
        pixman_image_set_transform(source.image, &fixed);
        pixman_image_set_filter(source.image,
            op.kind == DrawOp::Kind::Nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // A turned step's mask also holds which pixels its quad covers.
        PixmanImage mask { op.turned ? coverageOf(op, pixels, op.tintsByMask(), *target.coverage) : maskOf(op) };
        if (op.turned && !mask.image) {
            return;
        }
        const int width = pixels.x1 - pixels.x0, height = pixels.y1 - pixels.y0;
        if (resamplesFirst(op) && !target.pixmanAlone && target.samples) {
            // pixman adds a resampled picture pixel by pixel, but resamples alone and adds a plain picture each
            // several times faster; the sampled pixels and the sums are the same.
            target.samples->resize(std::size_t(width) * std::size_t(height));
            PixmanImage sampled { pixman_image_create_bits(
                PIXMAN_a8r8g8b8, width, height, target.samples->data(), width * 4) };
            if (sampled.image) {
                pixman_image_composite32(PIXMAN_OP_SRC, source.image, nullptr, sampled.image, pixels.x0, pixels.y0, 0,
                    0, 0, 0, width, height);
                pixman_image_composite32(
                    pixmanOp, sampled.image, mask.image, into, 0, 0, 0, 0, targetX, targetY, width, height);
                return;
            }
        }
        pixman_image_composite32(
            pixmanOp, source.image, mask.image, into, pixels.x0, pixels.y0, 0, 0, targetX, targetY, width, height);
    };

    bool fresh = false;
    pixman_image_t* kept = target.pictures ? target.pictures->find(op, fresh)
        : target.borrowsKeptPictures       ? PictureCache::findKeptAnywhere(op)
                                           : nullptr;
    if (!kept) {
        drawInto(target.image, area, area.x0, area.y0);
        return;
    }
    const PixelBox whole = op.reach.translated(op.offsetX, op.offsetY);
    if (fresh) {
        StepTarget into = target;
        into.image = kept;
        into.pictures = nullptr;
        into.borrowsKeptPictures = false;
        const DrawOp samples = samplesAtOrigin(op, whole);
        executeResampled(samples, samples.box, into);
    }
    // The kept samples (zero where a turned picture does not cover) under the step's own operator and mask are what
    // the direct draw blends in: pixman samples, multiplies by the mask and blends in that order either way. A
    // picture kept from a step placed elsewhere on whole pixels samples the same, shifted: its pixel (0, 0) is
    // always reach's top-left.
    PixmanImage mask { maskOf(op) };
    pixman_image_composite32(pixmanOp, kept, mask.image, target.image, area.x0 - whole.x0, area.y0 - whole.y0, 0, 0,
        area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    ++target.stats->fromKeptPictures;
}

} // namespace

void executeStep(const DrawOp& op, const PixelBox& area, StepTarget& target)
{
    ++target.stats->drawn;
    const int width = area.x1 - area.x0, height = area.y1 - area.y0;
    if (op.kind == DrawOp::Kind::Fill) {
        pixman_color_t color { widen((op.fill >> 16) & 0xff), widen((op.fill >> 8) & 0xff), widen(op.fill & 0xff),
            widen(op.fill >> 24) };
        const pixman_rectangle16_t box { int16_t(area.x0), int16_t(area.y0), uint16_t(width), uint16_t(height) };
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, target.image, &color, 1, &box);
        return;
    }
    if (op.kind == DrawOp::Kind::Blit) {
        if (!target.pixmanAlone && blendsTintedInOnePass(op)) {
            blendTintedBlit(op, area, target.image);
            return;
        }
        pixman_image_t* source = sourceOf(op);
        if (!source) {
            return;
        }
        const int sourceX = area.x0 - op.offsetX + op.left, sourceY = area.y0 - op.offsetY + op.top;
        if (op.replaces && !target.pixmanAlone) {
            copyPixmanBox(source, sourceX, sourceY, target.image, area.x0, area.y0, width, height);
            return;
        }
        PixmanImage mask { maskOf(op) };
        // The box lies inside the picture's rectangle, so the whole texture serves: nothing outside is read.
        pixman_image_composite32(
            operatorOf(op), source, mask.image, target.image, sourceX, sourceY, 0, 0, area.x0, area.y0, width, height);
        return;
    }
    executeResampled(op, area, target);
}

std::size_t lastStepSetting(std::span<const DrawOp> ops, std::size_t begin, std::size_t end, const PixelBox& area)
{
    for (std::size_t index = end; index-- > begin;) {
        if (ops[index].replaces && ops[index].box.contains(area)) {
            return index;
        }
    }
    return end;
}

void executeSteps(
    std::span<const DrawOp> ops, std::size_t begin, std::size_t end, const PixelBox& area, StepTarget& target)
{
    for (std::size_t index = begin; index < end; ++index) {
        const PixelBox part = ops[index].box.intersection(area);
        if (!part.isEmpty()) {
            executeStep(ops[index], part, target);
        }
    }
}

} // namespace engine
