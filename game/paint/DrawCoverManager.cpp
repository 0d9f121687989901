#include "game/paint/DrawCoverManager.h"

#include <cmath>
#include <vector>

namespace {

// trunc(sqrt(s)) for a whole number s: exact in double below 2^52, which any brush on a canvas stays far below.
int64_t wholeRoot(int64_t square)
{
    auto root = int64_t(std::sqrt(double(square)));
    while (root * root > square) {
        --root;
    }
    while ((root + 1) * (root + 1) <= square) {
        ++root;
    }
    return root;
}

struct CoverRow {
    struct Weight {
        float keep;
        float take;
    };

    explicit CoverRow(const DrawCoverManager& owner)
        : manager(owner)
        , radius(owner.getRadius())
    {
        // The weight of each whole-pixel distance, computed once a pass exactly as each pixel would compute it.
        for (int64_t distance = 0; distance <= radius; ++distance) {
            const float take = float(radius - distance) / float(radius) * 0.2f;
            weights.push_back({ 1.0f - take, take });
        }
    }

    bool operator()(const DrawRect& rect, int y, int firstX, int lastX, uint8_t* canvas, const uint8_t* target) const
    {
        const int64_t dy = int64_t(y) - rect.centerY;
        int64_t dx = int64_t(firstX) - rect.centerX;
        int64_t square = dx * dx + dy * dy;
        // The distance is the truncated root of dx^2 + dy^2 (|dy| on the centre column, |dx| on the centre row, where
        // the root is exact), kept up to date in whole numbers as x moves on.
        int64_t distance = wholeRoot(square);
        bool wrote = false;
        for (int x = firstX; x <= lastX; ++x, canvas += 4, target += 4) {
            // Beyond the rim the weight turns negative and would push the bytes past 0 or 255; a fill-in band made
            // with a larger radius, or for the copy kind, reaches there when a new stroke takes over its queue.
            if (distance <= radius && manager.getIsRange(x, y)) {
                const Weight weight = weights[std::size_t(distance)];
                for (int channel = 0; channel < 4; ++channel) {
                    const float kept = float(canvas[channel]) * weight.keep;
                    const float moved = float(target[channel]) * weight.take;
                    canvas[channel] = uint8_t(int(kept + moved));
                }
                wrote = true;
            }
            square += 2 * dx + 1;
            ++dx;
            while (distance * distance > square) {
                --distance;
            }
            while ((distance + 1) * (distance + 1) <= square) {
                ++distance;
            }
        }
        return wrote;
    }

    const DrawCoverManager& manager;
    const int64_t radius;
    std::vector<Weight> weights;
};

} // namespace

void DrawCoverManager::drawCoverData() { paintBatch(CoverRow { *this }); }

void DrawCoverManager::onDrawCoverImage(DrawRect rect, int x, int y) { paintPixel(rect, x, y, CoverRow { *this }); }
