#include "engine/render/TurnedQuadCoverage.h"

#include "engine/image/PixelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <pixman.h>
#include <utility>

namespace engine {
namespace {

// Where 0 <= slope * x + offset < 1 along a row, as [low, high); empty when low >= high.
void narrowToUnit(double slope, double offset, double& low, double& high)
{
    if (slope == 0) {
        if (offset < 0 || offset >= 1) {
            high = low;
        }
        return;
    }
    const double a = -offset / slope, b = (1 - offset) / slope;
    low = std::max(low, std::min(a, b));
    high = std::min(high, std::max(a, b));
}

} // namespace

std::pair<int, int> coveredColumns(const DrawOp& op, int y, int x0, int x1)
{
    const double ax = op.across[0], ay = op.across[1], dx = op.down[0], dy = op.down[1];
    const double area = ax * dy - ay * dx;
    if (area == 0) {
        return { x0, x0 };
    }
    // A centre at (px, py) from the corner lies at (s, t) along the quad's edges; both must be within [0, 1).
    const double py = double(y - op.offsetY) + 0.5 - op.corner[1];
    double low = -INFINITY, high = INFINITY;
    narrowToUnit(dy / area, -py * dx / area, low, high);
    narrowToUnit(-ay / area, py * ax / area, low, high);
    // A pixel beyond the row's ends either way, so that the conversion to whole pixels is defined.
    low = std::max(low, double(x0 - op.offsetX) - 0.5 - op.corner[0]);
    high = std::min(high, double(x1 - op.offsetX) + 1.5 - op.corner[0]);
    if (!(low < high)) {
        return { x0, x0 };
    }
    const auto column = [&](double px) { return op.offsetX + int(std::ceil(px + op.corner[0] - 0.5)); };
    return { std::max(x0, column(low)), std::min(x1, column(high)) };
}

uint32_t coverageWord(const DrawOp& op, bool byChannel)
{
    if (!byChannel) {
        return op.opacity * 0x01010101u;
    }
    return uint32_t(op.opacity) << 24 | multiplyBytes(op.tint.r, op.opacity) << 16
        | multiplyBytes(op.tint.g, op.opacity) << 8 | multiplyBytes(op.tint.b, op.opacity);
}

PixelOperator pixelOperatorOf(const DrawOp& op)
{
    if (op.replaces) {
        return PixelOperator::Source;
    }
    return op.blend == BlendMode::Additive ? PixelOperator::Add : PixelOperator::Over;
}

pixman_image_t* coverageOf(const DrawOp& op, const PixelBox& pixels, bool byChannel, std::vector<uint32_t>& memory)
{
    // One mask rather than a draw per row: pixman's setup for each draw costs far more than a short row's pixels.
    const int width = pixels.x1 - pixels.x0, height = pixels.y1 - pixels.y0;
    const int stride = byChannel ? width * 4 : (width + 3) / 4 * 4;
    memory.assign(std::size_t(stride / 4) * std::size_t(height), 0);
    auto* bytes = reinterpret_cast<uint8_t*>(memory.data());
    const uint32_t perChannel = coverageWord(op, true);
    for (int y = pixels.y0; y < pixels.y1; ++y) {
        const auto [first, end] = coveredColumns(op, y, pixels.x0, pixels.x1);
        if (first >= end) {
            continue;
        }
        uint8_t* row = bytes + std::ptrdiff_t(y - pixels.y0) * stride;
        if (byChannel) {
            auto* words = reinterpret_cast<uint32_t*>(row);
            std::fill(words + (first - pixels.x0), words + (end - pixels.x0), perChannel);
        } else {
            std::memset(row + (first - pixels.x0), op.opacity, std::size_t(end - first));
        }
    }
    pixman_image_t* mask
        = pixman_image_create_bits(byChannel ? PIXMAN_a8r8g8b8 : PIXMAN_a8, width, height, memory.data(), stride);
    if (mask && byChannel) {
        pixman_image_set_component_alpha(mask, 1);
    }
    return mask;
}

} // namespace engine
