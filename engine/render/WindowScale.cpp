#include "engine/render/WindowScale.h"

#include "engine/image/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Node transforms are floats: a scale of 1.40625 composed through a few parents may be 1e-6 off.
constexpr double kScaleSlack = 1e-5;

std::vector<double>& windowScales()
{
    static std::vector<double> scales;
    return scales;
}

// The window scale `value` is, or 0.
double windowScaleNear(double value)
{
    for (const double scale : windowScales()) {
        if (std::abs(value - scale) <= kScaleSlack * scale) {
            return scale;
        }
    }
    return 0;
}

} // namespace

void setWindowScales(std::vector<double> scales)
{
    std::erase_if(scales, [](double scale) { return !(scale > 0) || std::abs(scale - 1) <= kScaleSlack; });
    windowScales() = std::move(scales);
}

bool atWindowScale(const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld,
    int targetHeight, const PixelBox& clip, WindowScaleQuad& quad)
{
    const AffineTransform& n = quadToWorld;
    if (windowScales().empty() || texture.getFileName().empty() || std::abs(n.b) > kScaleSlack
        || std::abs(n.c) > kScaleSlack) {
        return false;
    }
    const bool unitAcross = std::abs(n.a - 1) <= kScaleSlack, unitUp = std::abs(n.d - 1) <= kScaleSlack;
    const double scaleX = unitAcross ? 1 : windowScaleNear(n.a);
    const double scaleY = unitUp ? 1 : windowScaleNear(n.d);
    if ((unitAcross && unitUp) || scaleX == 0 || scaleY == 0) {
        return false;
    }
    const PixelBox rect = PixelBox { int(std::lround(textureRect.getMinX())), int(std::lround(textureRect.getMinY())),
        int(std::lround(textureRect.getMaxX())), int(std::lround(textureRect.getMaxY())) }
                              .intersection({ 0, 0, texture.getPixelsWide(), texture.getPixelsHigh() });
    // Far outside the target is simply off screen; the limit keeps the float to int conversion defined.
    const double left = std::clamp(double(n.tx), -1e6, 1e6);
    const double top = std::clamp(targetHeight - double(n.d) * (rect.y1 - rect.y0) - n.ty, -1e6, 1e6);
    if (!std::isfinite(left) || !std::isfinite(top) || rect.isEmpty()) {
        return false;
    }
    const int copyLeft = int(std::lround(left)), copyTop = int(std::lround(top));
    const PixelBox whole { copyLeft, copyTop, copyLeft + Texture::scaledLength(rect.x1 - rect.x0, scaleX),
        copyTop + Texture::scaledLength(rect.y1 - rect.y0, scaleY) };
    quad = {};
    if (whole.intersection(clip).isEmpty()) {
        return true;
    }
    const Texture::ScaledCopy copy = texture.getScaledCopy(rect, scaleX, scaleY);
    if (!copy.texture) {
        return true;
    }
    const float width = float(copy.texture->getPixelsWide()), height = float(copy.texture->getPixelsHigh());
    quad.texture = copy.texture;
    quad.textureRect = Rect(0, 0, width, height);
    quad.quadToWorld = AffineTransform::translation(
        float(copyLeft + copy.offsetX), float(targetHeight - height - (copyTop + copy.offsetY)));
    return true;
}

} // namespace engine
