#include "game/paint/DrawCoverManager.h"

#include <cmath>
#include <cstdlib>

namespace {

struct CoverRow {
    DrawCoverManager& manager;

    bool operator()(const DrawRect& rect, int y, int firstX, int lastX, std::size_t offset) const
    {
        uint8_t* canvas = manager.getInitImage()->getData() + offset;
        const uint8_t* target = manager.getDrawImage()->getData() + offset;
        const int64_t radius = manager.getRadius();
        const int64_t dy = int64_t(y) - rect.centerY;
        bool wrote = false;
        for (int x = firstX; x <= lastX; ++x, canvas += 4, target += 4) {
            if (!manager.getIsRange(x, y)) {
                continue;
            }
            const int64_t dx = int64_t(x) - rect.centerX;
            int64_t distance = 0;
            if (dx == 0) {
                distance = std::abs(dy);
            } else if (dy == 0) {
                distance = std::abs(dx);
            } else {
                distance = int64_t(std::sqrt(double(dx * dx + dy * dy)));
            }
            // Beyond the rim the weight turns negative and would push the bytes past 0 or 255; a fill-in band made
            // with a larger radius, or for the copy kind, reaches there when a new stroke takes over its queue.
            if (distance > radius) {
                continue;
            }
            const float weight = float(radius - distance) / float(radius) * 0.2f;
            const float keep = 1.0f - weight;
            for (int channel = 0; channel < 4; ++channel) {
                const float kept = float(canvas[channel]) * keep;
                const float moved = float(target[channel]) * weight;
                canvas[channel] = uint8_t(int(kept + moved));
            }
            wrote = true;
        }
        return wrote;
    }
};

} // namespace

void DrawCoverManager::drawCoverData() { paintBatch(CoverRow { *this }); }

void DrawCoverManager::onDrawCoverImage(DrawRect rect, int x, int y) { paintPixel(rect, x, y, CoverRow { *this }); }
