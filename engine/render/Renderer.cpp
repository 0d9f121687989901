/*
 * Records drawing calls as an ordered list of DrawOp steps and puts them into a pixman image.
 * clear and drawTexture append steps cut to the current clip, and flush draws those past
 * drawnUpTo_. On a plain target they are executed directly; on a frame buffer the pass's first
 * flush goes through drawFrame, which compares the list with the last frame's and repaints only
 * the differing boxes where it can. RetainedFrame lends its vectors at construction and gets them
 * back in the destructor, with this pass's steps as lastOps.
 */
#include "engine/render/Renderer.h"

#include "engine/image/PixelConversion.h"
#include "engine/image/PixelRowCopy.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/RetainedFrame.h"
#include "engine/render/StepExecution.h"
#include "engine/render/WindowScale.h"

#include <algorithm>
#include <cassert>
#include <pixman.h>

namespace engine {
Renderer::Renderer(FrameBuffer& target)
    : target_(target.image_)
    , width_(target.getWidth())
    , height_(target.getHeight())
    , copyPixelsLeft_(takeFrameCopyAllowance(width_, height_))
    , retained_(target.retained_.get())
    , pictures_(&retained_->pictures)
{
    assert(!retained_->inUse && "one renderer at a time per frame buffer");
    retained_->inUse = true;
    // The frame buffer lends its vectors, so their memory outlives the pass.
    ops_.swap(retained_->ops);
    clips_.swap(retained_->clips);
    coverage_.swap(retained_->coverage);
    samples_.swap(retained_->samples);
    ops_.clear();
    clips_.clear();
    // The bottom entry is the whole target, so currentClip has a box to return even when nothing
    // is pushed.
    clips_.push_back({ 0, 0, width_, height_ });
    // Holds pointers to this renderer's own vectors and stats, which stay valid because a Renderer
    // cannot be copied.
    steps_ = { target_, pictures_, borrowsKeptPictures_, &coverage_, &samples_, &stats_ };
    expectWindowScaleCopies(width_, height_);
}

Renderer::Renderer(pixman_image_t* target, KeptPictures kept, Drawing drawing)
    : target_(target)
    , width_(pixman_image_get_width(target))
    , height_(pixman_image_get_height(target))
    , copyPixelsLeft_(int64_t(width_) * height_ / 2)
    , borrowsKeptPictures_(kept == KeptPictures::Borrowed)
    , pixmanAlone_(drawing == Drawing::PixmanAlone)
{
    assert(pixman_image_get_format(target) == PIXMAN_a8r8g8b8);
    clips_.push_back({ 0, 0, width_, height_ });
    steps_ = { target_, pictures_, borrowsKeptPictures_, &coverage_, &samples_, &stats_, pixmanAlone_ };
}

Renderer::~Renderer()
{
    // Must come before the swaps below: the last steps still need the borrowed vectors.
    finish();
    if (retained_) {
        // This pass's steps become lastOps for the next comparison; the older list is emptied and
        // lent out next time, so two allocations take turns.
        retained_->lastOps.swap(ops_);
        ops_.clear();
        retained_->ops.swap(ops_);
        clips_.clear();
        retained_->clips.swap(clips_);
        retained_->coverage.swap(coverage_);
        retained_->samples.swap(samples_);
        pictures_->endPass();
        retained_->inUse = false;
    }
}

void Renderer::clear(const Color4B& color)
{
    const PixelBox& clip = currentClip();
    if (clip.isEmpty()) {
        return;
    }
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    // Set whatever the alpha, since a clear overwrites rather than blends; a whole-target clear
    // can therefore serve as the cover drawFrame looks for.
    op.replaces = true;
    op.box = clip;
    op.fill = uint32_t(color.a) << 24 | multiplyBytes(color.r, color.a) << 16 | multiplyBytes(color.g, color.a) << 8
        | multiplyBytes(color.b, color.a);
    ops_.push_back(op);
    // A frame's clear waits for the frame's steps, so that only what changed is drawn.
    if (!retained_) {
        // A plain target is cleared at once, even inside a beginSteps pair, along with any steps
        // still waiting before it.
        flush();
    }
}

void Renderer::beginSteps() { ++stepDepth_; }

void Renderer::endSteps()
{
    assert(stepDepth_ > 0 && "endSteps without beginSteps");
    if (--stepDepth_ == 0) {
        flush();
    }
}

void Renderer::finish() { flush(); }

void Renderer::pushClipRect(const Rect& worldRect)
{
    // World y runs up and rows run down, so the top row comes from getMaxY: with height 600, y
    // from 100 to 300 becomes rows 300 to 500.
    const PixelBox box { int(std::lround(worldRect.getMinX())), int(std::lround(height_ - worldRect.getMaxY())),
        int(std::lround(worldRect.getMaxX())), int(std::lround(height_ - worldRect.getMinY())) };
    clips_.push_back(box.intersection(currentClip()));
}

void Renderer::popClipRect()
{
    assert(clips_.size() > 1 && "popClipRect without pushClipRect");
    clips_.pop_back();
}

Rect Renderer::getClipRect() const
{
    const PixelBox& clip = currentClip();
    if (clip.isEmpty()) {
        return Rect(float(clip.x0), float(height_ - clip.y0), 0, 0);
    }
    return Rect(float(clip.x0), float(height_ - clip.y1), float(clip.x1 - clip.x0), float(clip.y1 - clip.y0));
}

void Renderer::drawTexture(
    const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld, const QuadStyle& style)
{
    // A render texture cannot show itself while it is being drawn into.
    if (!texture.getPixmanImage() || texture.getPixmanImage() == target_) {
        ++stats_.skipped;
        return;
    }
    DrawOp op;
    // Three outcomes: not at window scale falls through to planQuad, Planned uses the op already
    // filled in, and anything else counts as skipped.
    const WindowScalePlan scaled = pixmanAlone_
        ? WindowScalePlan::NotAtWindowScale
        : planAtWindowScale(texture, textureRect, quadToWorld, style, currentClip(), height_, copyPixelsLeft_, op);
    const bool planned = scaled == WindowScalePlan::NotAtWindowScale
        ? planQuad(texture, textureRect, quadToWorld, style, currentClip(), height_, op)
        : scaled == WindowScalePlan::Planned;
    if (!planned) {
        ++stats_.skipped;
        return;
    }
    ++(op.kind == DrawOp::Kind::Blit ? stats_.blits : stats_.transformed);
    ops_.push_back(op);
    if (stepDepth_ == 0) {
        flush();
    }
}

void Renderer::flush()
{
    // The first flush runs even with no steps, so that an empty frame still reaches drawFrame and
    // marks the retained pixels as not valid; otherwise the next frame would be compared with an
    // empty list the target does not match.
    if (flushedOnce_ && drawnUpTo_ == ops_.size()) {
        return;
    }
    if (pictures_) {
        for (std::size_t index = drawnUpTo_; index < ops_.size(); ++index) {
            if (ops_[index].isResampled()) {
                pictures_->note(ops_[index]);
            }
        }
    }
    // Later flushes of the same pass add to pixels already drawn, so they go on top; lastOps still
    // ends up with the whole pass's steps in order.
    if (retained_ && !flushedOnce_) {
        drawFrame();
    } else {
        for (std::size_t index = drawnUpTo_; index < ops_.size(); ++index) {
            executeStep(ops_[index], ops_[index].box, steps_);
        }
    }
    drawnUpTo_ = ops_.size();
    flushedOnce_ = true;
}

void Renderer::drawFrame()
{
    const PixelBox whole { 0, 0, width_, height_ };
    const auto cover = std::find_if(
        ops_.begin(), ops_.end(), [&whole](const DrawOp& op) { return op.replaces && op.box.contains(whole); });
    if (cover == ops_.end()) {
        // Drawn on top of whatever the target holds, so there is nothing to leave out.
        for (const DrawOp& op : ops_) {
            executeStep(op, op.box, steps_);
        }
        // The pixels now depend on what was there before, not on this list alone, so the next
        // covered frame has to repaint everything.
        retained_->valid = false;
        return;
    }
    DamageRegion& damage = retained_->damage;
    if (retained_->valid) {
        damage.clear();
        retained_->diff.compare(retained_->lastOps, ops_, damage);
        damage.simplify();
    }
    underlaySplit_ = retained_->underlay.chooseSplit(
        retained_->lastOps, ops_, std::size_t(cover - ops_.begin()), retained_->valid ? &retained_->diff : nullptr);
    if (underlaySplit_ > 0) {
        // Counted apart, so that steps drawn into the underlay add to drawnIntoUnderlay and not to
        // drawn; the copied StepTarget still shares the scratch vectors.
        RenderStats underlayStats;
        StepTarget underlaySteps = steps_;
        underlaySteps.stats = &underlayStats;
        underlay_ = retained_->underlay.bringUpTo(ops_, underlaySplit_, underlaySteps, width_, height_);
        stats_.drawnIntoUnderlay += underlayStats.drawn;
        stats_.fromKeptPictures += underlayStats.fromKeptPictures;
    }
    if (retained_->valid) {
        for (const PixelBox& box : damage.getBoxes()) {
            repaint(box.intersection(whole));
        }
    } else {
        repaint(whole);
    }
    // Set only after all the damage is repainted: from here the target matches this frame's steps.
    retained_->valid = true;
}

void Renderer::repaint(const PixelBox& area)
{
    if (area.isEmpty()) {
        return;
    }
    // Everything before the last step that overwrites the whole area is hidden by it; below the split, the underlay
    // holds it drawn already.
    std::size_t start = lastStepSetting(ops_, underlaySplit_, ops_.size(), area);
    // No step from the split up overwrites the area. With 10 steps and a split of 6, a covering
    // step 8 means only 8 and 9 run; without one, the underlay is copied in and 6 to 9 run.
    if (start == ops_.size()) {
        if (underlaySplit_ > 0) {
            copyPixmanBox(underlay_, area.x0, area.y0, target_, area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
        }
        start = underlaySplit_;
    }
    executeSteps(ops_, start, ops_.size(), area, steps_);
    stats_.repaintedPixels += area.getArea();
}

} // namespace engine
