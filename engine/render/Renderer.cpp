#include "engine/render/Renderer.h"

#include "engine/image/PixelConversion.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <pixman.h>

namespace engine {
namespace {

// Node transforms are floats: an anchor at half a pixel times a scale of 1 may land 1e-5 off a whole pixel.
// Snapping that to a blit changes no visible pixel and saves the resampling.
constexpr double kWholePixelSlack = 1e-3;
constexpr double kUnitSlack = 1e-6;

bool isNear(double value, double target, double slack) { return std::abs(value - target) <= slack; }
bool isWhole(double value) { return isNear(value, std::round(value), kWholePixelSlack); }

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

// A pixman view of part of a texture's pixels: outside it reads as transparent, so a frame never bleeds its
// neighbours in and bilinear edges fade out within one pixel.
pixman_image_t* viewOf(pixman_image_t* whole, int x, int y, int width, int height)
{
    const int stride = pixman_image_get_stride(whole);
    auto* first
        = reinterpret_cast<uint8_t*>(pixman_image_get_data(whole)) + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4;
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, reinterpret_cast<uint32_t*>(first), stride);
}

} // namespace

Renderer::Renderer(FrameBuffer& target)
    : Renderer(target.getPixmanImage())
{
}

Renderer::Renderer(pixman_image_t* target)
    : target_(target)
    , width_(pixman_image_get_width(target))
    , height_(pixman_image_get_height(target))
{
    assert(pixman_image_get_format(target) == PIXMAN_a8r8g8b8);
    clips_.push_back({ 0, 0, width_, height_ });
}

void Renderer::clear(const Color4B& color)
{
    const PixelBox& clip = currentClip();
    if (clip.isEmpty()) {
        return;
    }
    const pixman_color_t premultiplied { widen(multiplyBytes(color.r, color.a)), widen(multiplyBytes(color.g, color.a)),
        widen(multiplyBytes(color.b, color.a)), widen(color.a) };
    const pixman_rectangle16_t box { int16_t(clip.x0), int16_t(clip.y0), uint16_t(clip.x1 - clip.x0),
        uint16_t(clip.y1 - clip.y0) };
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, target_, &premultiplied, 1, &box);
}

void Renderer::render(Node& root) { root.visit(*this, AffineTransform::identity()); }

void Renderer::pushClipRect(const Rect& worldRect)
{
    const PixelBox& outer = currentClip();
    PixelBox box { int(std::lround(worldRect.getMinX())), int(std::lround(height_ - worldRect.getMaxY())),
        int(std::lround(worldRect.getMaxX())), int(std::lround(height_ - worldRect.getMinY())) };
    box = { std::max(box.x0, outer.x0), std::max(box.y0, outer.y0), std::min(box.x1, outer.x1),
        std::min(box.y1, outer.y1) };
    clips_.push_back(box);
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
    const int left = std::max(0, int(std::lround(textureRect.getMinX())));
    const int top = std::max(0, int(std::lround(textureRect.getMinY())));
    const int right = std::min(texture.getPixelsWide(), int(std::lround(textureRect.getMaxX())));
    const int bottom = std::min(texture.getPixelsHigh(), int(std::lround(textureRect.getMaxY())));
    const PixelBox& clip = currentClip();
    // A render texture cannot show itself while it is being drawn into.
    if (texture.getPixmanImage() == target_) {
        ++stats_.skipped;
        return;
    }
    if (style.opacity == 0 || right <= left || bottom <= top || clip.isEmpty()) {
        ++stats_.skipped;
        return;
    }
    const int quadWidth = right - left;
    const int quadHeight = bottom - top;

    // Picture pixel (u, v), v down, to target pixel: through the quad's y-up space, world space, then the
    // target's top-down rows. Doubles, since pixman's 16.16 inverse is taken from this.
    const AffineTransform& n = quadToWorld;
    const double fa = n.a, fb = -double(n.b), fc = -double(n.c), fd = n.d;
    const double fx = double(n.c) * quadHeight + n.tx;
    const double fy = height_ - double(n.d) * quadHeight - n.ty;

    const bool unitLinear = isNear(fa, 1, kUnitSlack) && isNear(fd, 1, kUnitSlack) && isNear(fb, 0, kUnitSlack)
        && isNear(fc, 0, kUnitSlack);
    const bool blit = unitLinear && isWhole(fx) && isWhole(fy);
    // A whole-pixel mirror or quarter turn maps pixel centres onto pixel centres: nearest gives the same pixels
    // without the cost of bilinear weights.
    const auto isUnitEntry
        = [](double value) { return isNear(value, 0, kUnitSlack) || isNear(std::abs(value), 1, kUnitSlack); };
    const bool pixelAligned = isUnitEntry(fa) && isUnitEntry(fb) && isUnitEntry(fc) && isUnitEntry(fd)
        && isNear(std::abs(fa * fd - fb * fc), 1, kUnitSlack) && isWhole(fx) && isWhole(fy);
    // Bilinear sampling fades the picture out over half a picture pixel beyond its edge; the box takes that in.
    const double margin
        = pixelAligned ? -kWholePixelSlack : 0.5 * std::max(std::abs(fa) + std::abs(fc), std::abs(fb) + std::abs(fd));

    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& [u, v] : { std::pair { 0, 0 }, { quadWidth, 0 }, { 0, quadHeight }, { quadWidth, quadHeight } }) {
        const double x = fa * u + fc * v + fx, y = fb * u + fd * v + fy;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Far outside the target is simply off screen; the limit keeps the float to int conversion defined.
    const auto limit = [](double value) { return std::clamp(value, -1e6, 1e6); };
    if (!(std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY))) {
        ++stats_.skipped;
        return;
    }
    const PixelBox box { std::max(clip.x0, int(std::floor(limit(minX - margin)))),
        std::max(clip.y0, int(std::floor(limit(minY - margin)))),
        std::min(clip.x1, int(std::ceil(limit(maxX + margin)))),
        std::min(clip.y1, int(std::ceil(limit(maxY + margin)))) };
    if (box.isEmpty()) {
        ++stats_.skipped;
        return;
    }

    // ADD with a component-alpha mask is exact (dst + src x mask per channel), so additive tints need no copy;
    // OVER with such a mask would also scale the darkening of what lies beneath, hence the tinted copy.
    const bool tintByMask = style.blend == BlendMode::Additive && style.tint != Color3B::white();
    pixman_image_t* pixels = texture.getPixmanImage(tintByMask ? Color3B::white() : style.tint);
    if (!pixels) {
        ++stats_.skipped;
        return;
    }
    PixmanImage source { viewOf(pixels, left, top, quadWidth, quadHeight) };
    PixmanImage mask;
    if (tintByMask) {
        const pixman_color_t color { widen(multiplyBytes(style.tint.r, style.opacity)),
            widen(multiplyBytes(style.tint.g, style.opacity)), widen(multiplyBytes(style.tint.b, style.opacity)),
            widen(style.opacity) };
        mask.image = pixman_image_create_solid_fill(&color);
        pixman_image_set_component_alpha(mask.image, 1);
    } else if (style.opacity != 255) {
        const pixman_color_t color { 0, 0, 0, widen(style.opacity) };
        mask.image = pixman_image_create_solid_fill(&color);
    }
    pixman_op_t op = style.blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;

    if (blit) {
        // An opaque picture over anything is a copy, several times cheaper than blending (full-screen backdrops).
        if (op == PIXMAN_OP_OVER && !mask.image && texture.isOpaque()) {
            op = PIXMAN_OP_SRC;
        }
        const int offsetX = int(std::lround(fx)), offsetY = int(std::lround(fy));
        pixman_image_composite32(op, source.image, mask.image, target_, box.x0 - offsetX, box.y0 - offsetY, 0, 0,
            box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        ++stats_.blits;
        return;
    }

    pixman_f_transform forward;
    pixman_f_transform_init_identity(&forward);
    forward.m[0][0] = fa;
    forward.m[0][1] = fc;
    forward.m[0][2] = fx;
    forward.m[1][0] = fb;
    forward.m[1][1] = fd;
    forward.m[1][2] = fy;
    pixman_f_transform backward;
    pixman_transform fixed;
    if (!pixman_f_transform_invert(&backward, &forward)
        || !pixman_transform_from_pixman_f_transform(&fixed, &backward)) {
        ++stats_.skipped;
        return;
    }
    pixman_image_set_transform(source.image, &fixed);
    pixman_image_set_filter(source.image, pixelAligned ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(
        op, source.image, mask.image, target_, box.x0, box.y0, 0, 0, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    ++stats_.transformed;
}

} // namespace engine
