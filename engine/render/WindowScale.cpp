#include "engine/render/WindowScale.h"

#include "engine/image/CopyMemory.h"
#include "engine/image/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Node transforms are floats: a scale of 1.40625 composed through a few parents may be 1e-6 off.
constexpr double kScaleSlack = 1e-5;

std::vector<double>& windowScales()
{
    static std::vector<double> scales;
    return scales;
}

bool& everyCopyNextFrame()
{
    static bool allowed = false;
    return allowed;
}

// The window scale `value` is, 1 for 1, or 0.
double windowScaleNear(double value)
{
    if (std::abs(value - 1) <= kScaleSlack) {
        return 1;
    }
    for (const double scale : windowScales()) {
        if (std::abs(value - scale) <= kScaleSlack * scale) {
            return scale;
        }
    }
    return 0;
}

// The picture resampled straight from its texture as its copy samples it: the copy's 16.16 step from the copy's
// top-left corner (`whole`'s), so every target pixel reads the picture exactly where the copy's pixel there did.
// False when the fixed-point translation would not fit.
bool planUncopied(const Texture& texture, const PixelBox& rect, double scaleX, double scaleY, const PixelBox& whole,
    const QuadStyle& style, const PixelBox& clip, DrawOp& op)
{
    const PixelBox drawn = rect.intersection(texture.getVisibleBox());
    const int32_t stepX = Texture::scaledCopyStep(scaleX), stepY = Texture::scaledCopyStep(scaleY);
    // The view of the drawn part starts (skipX, skipY) into the rectangle: whole picture pixels, an exact shift.
    const int64_t translateX = -int64_t(stepX) * whole.x0 - int64_t(drawn.x0 - rect.x0) * 65536;
    const int64_t translateY = -int64_t(stepY) * whole.y0 - int64_t(drawn.y0 - rect.y0) * 65536;
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    if (drawn.isEmpty() || std::abs(translateX) > kLimit || std::abs(translateY) > kLimit) {
        return false;
    }
    op = DrawOp {};
    op.kind = DrawOp::Kind::Bilinear;
    op.blend = style.blend;
    op.opacity = style.opacity;
    op.tint = style.tint;
    op.texture = &texture;
    op.pixelsId = texture.getPixelsId();
    op.left = drawn.x0;
    op.top = drawn.y0;
    op.width = drawn.x1 - drawn.x0;
    op.height = drawn.y1 - drawn.y0;
    op.fixed[0][0] = stepX;
    op.fixed[0][2] = int32_t(translateX);
    op.fixed[1][1] = stepY;
    op.fixed[1][2] = int32_t(translateY);
    op.offsetX = whole.x0;
    op.offsetY = whole.y0;
    op.reach = whole.translated(-whole.x0, -whole.y0);
    op.box = whole.intersection(clip);
    op.replaces = style.blend == BlendMode::Normal && style.opacity == 255 && texture.isOpaque();
    return !op.box.isEmpty();
}

} // namespace

void setWindowScales(std::vector<double> scales)
{
    std::erase_if(scales, [](double scale) { return !(scale > 0) || std::abs(scale - 1) <= kScaleSlack; });
    windowScales() = std::move(scales);
}

void expectWindowScaleCopies(int width, int height)
{
    const std::vector<double>& scales = windowScales();
    if (scales.empty() || width <= 0 || height <= 0) {
        return;
    }
    // A backdrop covers the window at the larger scale both ways, so it overhangs the window along its other side.
    const auto [smallest, largest] = std::minmax_element(scales.begin(), scales.end());
    expectLargeCopies(std::size_t(std::ceil(double(width) * double(height) * (*largest / *smallest))));
}

void allowEveryCopyNextFrame() { everyCopyNextFrame() = true; }

int64_t takeFrameCopyAllowance(int width, int height)
{
    const bool every = std::exchange(everyCopyNextFrame(), false);
    return every ? std::numeric_limits<int64_t>::max() : int64_t(width) * height / 2;
}

WindowScalePlan planAtWindowScale(const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld,
    const QuadStyle& style, const PixelBox& clip, int targetHeight, int64_t& copyPixelsLeft, DrawOp& op)
{
    const AffineTransform& n = quadToWorld;
    if (windowScales().empty() || texture.getFileName().empty() || std::abs(n.b) > kScaleSlack
        || std::abs(n.c) > kScaleSlack) {
        return WindowScalePlan::NotAtWindowScale;
    }
    const double scaleX = windowScaleNear(n.a), scaleY = windowScaleNear(n.d);
    if ((scaleX == 1 && scaleY == 1) || scaleX == 0 || scaleY == 0) {
        return WindowScalePlan::NotAtWindowScale;
    }
    const PixelBox rect = PixelBox { int(std::lround(textureRect.getMinX())), int(std::lround(textureRect.getMinY())),
        int(std::lround(textureRect.getMaxX())), int(std::lround(textureRect.getMaxY())) }
                              .intersection({ 0, 0, texture.getPixelsWide(), texture.getPixelsHigh() });
    // Far outside the target is simply off screen; the limit keeps the float to int conversion defined.
    const double left = std::clamp(double(n.tx), -1e6, 1e6);
    const double top = std::clamp(targetHeight - double(n.d) * (rect.y1 - rect.y0) - n.ty, -1e6, 1e6);
    if (!std::isfinite(left) || !std::isfinite(top) || rect.isEmpty()) {
        return WindowScalePlan::NotAtWindowScale;
    }
    const int copyLeft = int(std::lround(left)), copyTop = int(std::lround(top));
    const PixelBox whole { copyLeft, copyTop, copyLeft + Texture::scaledLength(rect.x1 - rect.x0, scaleX),
        copyTop + Texture::scaledLength(rect.y1 - rect.y0, scaleY) };
    if (whole.intersection(clip).isEmpty() || style.opacity == 0) {
        return WindowScalePlan::Hidden;
    }
    Texture::ScaledCopy copy = texture.findScaledCopy(rect, scaleX, scaleY);
    // A tinted copy of the texture resamples to other roundings than a tinted copy of its scaled copy, so a tinted
    // picture is always drawn from its copy.
    const bool tintedCopy = style.tint != Color3B::white() && style.blend != BlendMode::Additive;
    if (!copy.texture && copyPixelsLeft <= 0 && !tintedCopy
        && planUncopied(texture, rect, scaleX, scaleY, whole, style, clip, op)) {
        return WindowScalePlan::Planned;
    }
    if (!copy.texture) {
        copy = texture.getScaledCopy(rect, scaleX, scaleY);
        copyPixelsLeft -= whole.getArea();
    }
    if (!copy.texture) {
        return WindowScalePlan::Hidden;
    }
    const float width = float(copy.texture->getPixelsWide()), height = float(copy.texture->getPixelsHigh());
    const AffineTransform placed = AffineTransform::translation(
        float(copyLeft + copy.offsetX), float(targetHeight - height - (copyTop + copy.offsetY)));
    return planQuad(*copy.texture, Rect(0, 0, width, height), placed, style, clip, targetHeight, op)
        ? WindowScalePlan::Planned
        : WindowScalePlan::Hidden;
}

} // namespace engine
