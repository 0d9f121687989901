#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/render/BlendMode.h"

#include <cstdint>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

class FrameBuffer;
class Node;
class Texture;

/// How one textured quad is drawn.
struct QuadStyle {
    /// 0..255, multiplied into the picture's alpha.
    uint8_t opacity = 255;
    /// Multiplies the picture's colour; white leaves it.
    Color3B tint = Color3B::white();
    BlendMode blend = BlendMode::Normal;
};

/// What a renderer did, for tests and benchmarks.
struct RenderStats {
    /// Quads drawn by a plain copy (pure whole-pixel translation).
    unsigned blits = 0;
    /// Quads resampled through a transform (bilinear unless the mapping is a whole-pixel mirror).
    unsigned transformed = 0;
    /// Quads entirely clipped away or fully transparent.
    unsigned skipped = 0;
};

/// Draws into a premultiplied ARGB32 target with pixman. World space is y-up with its origin at the target's
/// bottom-left, one point per pixel; the target's rows run top-down, so the renderer flips. Same input, same
/// pixels. Lives for one pass over a tree; it does not own the target.
class Renderer {
public:
    explicit Renderer(FrameBuffer& target);
    /// Any a8r8g8b8 pixman image (a render texture's own texture).
    explicit Renderer(pixman_image_t* target);

    int getTargetWidth() const { return width_; }
    int getTargetHeight() const { return height_; }

    /// Sets every pixel inside the current clip (the whole target when none) to the colour, straight alpha.
    void clear(const Color4B& color);
    /// Draws the tree: root's own transform is applied as if its parent sat at the target's bottom-left.
    void render(Node& root);

    /// Draws `textureRect` of the texture (pixels, y down from the texture's top; clamped to the texture) as a quad
    /// spanning (0, 0) to the rectangle's size in the quad's space, y up, mapped to world space by `quadToWorld`.
    void drawTexture(
        const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld, const QuadStyle& style);

    /// Limits drawing to a world rectangle (intersected with any clip already pushed) until the matching pop.
    void pushClipRect(const Rect& worldRect);
    void popClipRect();
    /// The current clip in world space; the whole target when none is pushed.
    Rect getClipRect() const;

    const RenderStats& getStats() const { return stats_; }

private:
    struct PixelBox {
        int x0, y0, x1, y1;
        bool isEmpty() const { return x0 >= x1 || y0 >= y1; }
    };
    const PixelBox& currentClip() const { return clips_.back(); }

    pixman_image_t* target_;
    int width_;
    int height_;
    std::vector<PixelBox> clips_;
    RenderStats stats_;
};

} // namespace engine
