#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/PixelBox.h"
#include "engine/render/DrawOp.h"
#include "engine/render/QuadPlan.h"
#include "engine/render/RenderStats.h"
#include "engine/render/StepExecution.h"

#include <cstdint>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

class FrameBuffer;
class PictureCache;
class Texture;
struct RetainedFrame;

/// Draws into a premultiplied ARGB32 target with pixman. World space is y-up with its origin at the target's
/// bottom-left, one point per pixel; the target's rows run top-down, so the renderer flips. Same input, same
/// pixels. Lives for one pass of steps; it does not own the target.
///
/// On a frame buffer the pass is a frame: the steps are recorded and put into the target at the end of the outermost
/// beginSteps/endSteps pair, of a drawTexture outside one, or of the pass. A frame with a step that covers the whole
/// target (a clear, an opaque full-window picture) redraws only the boxes where its steps differ from the frame
/// buffer's last frame; any other frame is drawn on top of the pixels, in full. The settled steps below the lowest
/// busy one are kept drawn in an underlay (see Underlay), so a redrawn box starts from a copy of it. Resampled pictures
/// that stay put between frames are blitted from kept copies. Either way the pixels are exactly those of drawing every
/// step afresh. Kept copies hold a picture's plain samples, put in with the step's opacity and added tint, so a fade
/// reuses them.
///
/// Sampling: a quad on whole pixels at scale 1 is a copy of its pixels; a picture drawn upright and unmirrored at the
/// window's scale (setWindowScales: the design frame fitted to the window) is its texture's copy at that scale
/// (bilinear, clamped to the picture's edge pixels, made once) put with its top-left corner on the nearest whole
/// pixel, so it is a blit every frame wherever it moves; every other quad (turned, mirrored, game-scaled) is sampled
/// bilinear where it lies (nearest for whole-pixel mirrors and quarter turns), clamped to its edge pixels, over the
/// pixels whose centres lie inside it. pixman's bilinear filter (7-bit weights, truncated) is the reference: the
/// engine's own kernels for upright and turned bilinear steps, tinted blits and plain copies give its bytes exactly,
/// and pixman draws the rest.
class Renderer {
public:
    /// One frame into the frame buffer; one renderer at a time per frame buffer.
    explicit Renderer(FrameBuffer& target);
    /// Whether a renderer into a plain target may draw resampled steps from pictures frame buffers keep.
    enum class KeptPictures { Ignored, Borrowed };
    /// How a renderer into a plain target draws: with the engine's window-scale copies and kernels, or as plain
    /// pixman draws (every picture resampled from its own texture where it lies, every step composited by pixman),
    /// the reference the benches measure the engine against.
    enum class Drawing { Engine, PixmanAlone };
    /// Any a8r8g8b8 pixman image (a render texture's own texture); every step is drawn at once, in full. Borrowed:
    /// steps a frame buffer keeps a picture of are drawn from it, the same pixels without the resampling.
    explicit Renderer(
        pixman_image_t* target, KeptPictures kept = KeptPictures::Ignored, Drawing drawing = Drawing::Engine);
    /// Finishes the pass.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int getTargetWidth() const { return width_; }
    int getTargetHeight() const { return height_; }

    /// Sets every pixel inside the current clip (the whole target when none) to the colour, straight alpha.
    void clear(const Color4B& color);
    /// Steps drawn until the matching endSteps are put into the target together when the outermost pair ends (a
    /// frame buffer's frame is one such batch, so only what changed is redrawn); outside any pair each step is put
    /// in at once. Pairs nest.
    void beginSteps();
    void endSteps();

    /// Draws `textureRect` of the texture (pixels, y down from the texture's top; clamped to the texture) as a quad
    /// spanning (0, 0) to the rectangle's size in the quad's space, y up, mapped to world space by `quadToWorld`.
    /// As a GL quad with its texture clamped to the edge: the target pixels whose centres lie inside the quad, every
    /// one sampled from the rectangle's pixels (its edge pixels beyond its edges), hard-edged whether turned or not.
    void drawTexture(
        const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld, const QuadStyle& style);

    /// Limits drawing to a world rectangle (intersected with any clip already pushed) until the matching pop.
    void pushClipRect(const Rect& worldRect);
    void popClipRect();
    /// The current clip in world space; the whole target when none is pushed.
    Rect getClipRect() const;

    /// Puts every step recorded so far into the target.
    void finish();

    const RenderStats& getStats() const { return stats_; }

private:
    void flush();
    void drawFrame();
    void repaint(const PixelBox& area);
    const PixelBox& currentClip() const { return clips_.back(); }

    pixman_image_t* target_;
    int width_;
    int height_;
    /// New window-scale copies this pass may still make, in pixels: half a target, like new kept pictures (no limit in
    /// a frame allowed every copy).
    int64_t copyPixelsLeft_;
    /// The frame buffer's memory, or null for a plain target.
    RetainedFrame* retained_ = nullptr;
    PictureCache* pictures_ = nullptr;
    bool borrowsKeptPictures_ = false;
    bool pixmanAlone_ = false;
    std::vector<PixelBox> clips_;
    std::vector<uint32_t> coverage_;
    std::vector<uint32_t> samples_;
    std::vector<DrawOp> ops_;
    /// Steps before this one are in the target.
    std::size_t drawnUpTo_ = 0;
    /// This frame's first steps that the underlay holds (none when 0), and the underlay.
    std::size_t underlaySplit_ = 0;
    pixman_image_t* underlay_ = nullptr;
    bool flushedOnce_ = false;
    int stepDepth_ = 0;
    RenderStats stats_;
    StepTarget steps_;
};

} // namespace engine
