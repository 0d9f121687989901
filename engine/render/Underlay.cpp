#include "engine/render/Underlay.h"

#include "engine/render/StepExecution.h"

#include <algorithm>
#include <pixman.h>

namespace engine {
namespace {

// A step that stops being busy joins the underlay after this many calm frames (half a second), so a tool dropped for a
// moment between two drags does not move the split back and forth; moving it redraws the underlay under every step
// that crosses it.
constexpr uint16_t kCalmFramesToSettle = 30;
constexpr uint16_t kMostCounted = 1000;

uint16_t counted(int value) { return uint16_t(std::min<int>(value, kMostCounted)); }

} // namespace

Underlay::~Underlay()
{
    if (image_) {
        pixman_image_unref(image_);
    }
}

Underlay::History Underlay::historyOf(const DrawOp& op, int32_t keptFrom)
{
    if (keptFrom >= 0) {
        return { 0, counted(histories_[std::size_t(keptFrom)].calmFrames + 1) };
    }
    // A changed step is taken to be the changed step of the frame before that drew the same texture.
    const int32_t earlier = changedBefore_.take(op.texture, [](std::size_t) { return true; });
    if (earlier >= 0) {
        const History& before = histories_[std::size_t(earlier)];
        const uint16_t run = counted(before.changedRun + 1);
        return { run, run >= 2 ? uint16_t(0) : counted(before.calmFrames + 1) };
    }
    // A step new to the frame is taken to be calm until it changes twice in a row.
    return { 0, kCalmFramesToSettle };
}

std::size_t Underlay::chooseSplit(
    std::span<const DrawOp> lastOps, std::span<const DrawOp> ops, std::size_t coverIndex, const FrameDiff* diff)
{
    nextHistories_.clear();
    const bool known = diff && histories_.size() == lastOps.size();
    if (known) {
        changedBefore_.collect(lastOps, [diff](std::size_t index) { return !diff->isKeptBefore(index); });
        for (std::size_t index = 0; index < ops.size(); ++index) {
            nextHistories_.push_back(historyOf(ops[index], diff->keptFrom(index)));
        }
    } else {
        nextHistories_.assign(ops.size(), { 0, kCalmFramesToSettle });
    }
    histories_.swap(nextHistories_);

    if (coverIndex >= ops.size()) {
        return 0;
    }
    std::size_t split = coverIndex + 1;
    while (split < ops.size() && histories_[split].calmFrames >= kCalmFramesToSettle) {
        ++split;
    }
    return split;
}

pixman_image_t* Underlay::bringUpTo(
    std::span<const DrawOp> ops, std::size_t split, StepTarget steps, int width, int height)
{
    if (!image_ || width != width_ || height != height_) {
        if (image_) {
            pixman_image_unref(image_);
        }
        pixels_.assign(std::size_t(width) * std::size_t(height), 0);
        image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels_.data(), width * 4);
        width_ = width;
        height_ = height;
        valid_ = false;
    }
    steps.image = image_;
    const std::span<const DrawOp> drawn = ops.first(split);
    const auto redraw = [&](const PixelBox& area) {
        const std::size_t start = lastStepSetting(drawn, 0, split, area);
        executeSteps(drawn, start == split ? 0 : start, split, area, steps);
    };
    const PixelBox whole { 0, 0, width, height };
    if (valid_) {
        damage_.clear();
        diff_.compare(ops_, drawn, damage_);
        damage_.simplify();
        for (const PixelBox& box : damage_.getBoxes()) {
            const PixelBox area = box.intersection(whole);
            if (!area.isEmpty()) {
                redraw(area);
            }
        }
    } else {
        redraw(whole);
    }
    ops_.assign(drawn.begin(), drawn.end());
    valid_ = true;
    return image_;
}

} // namespace engine
