#include "game/paint/DrawCopyManager.h"

#include <cstring>

namespace {

struct CopyRow {
    const DrawCopyManager& manager;
    // Fixed for the whole pass.
    bool ranged = manager.getRangeImage() != nullptr;

    bool operator()(const DrawRect&, int y, int firstX, int lastX, uint8_t* canvas, const uint8_t* source) const
    {
        // memmove: nothing stops a caller from making one image both canvas and source.
        if (!ranged) {
            std::memmove(canvas, source, std::size_t(lastX - firstX + 1) * 4);
            return true;
        }
        bool wrote = false;
        for (int x = firstX; x <= lastX; ++x, canvas += 4, source += 4) {
            if (manager.getIsRange(x, y)) {
                std::memmove(canvas, source, 4);
                wrote = true;
            }
        }
        return wrote;
    }
};

} // namespace

// A copied pixel ends the same however often it is copied, so overlapping brushes are copied once.
void DrawCopyManager::drawCopyData()
{
    // Without a range image every span is copied whole, so the texture can take the draw image's own words.
    if (!getRangeImage()) {
        beginCopyingPass();
    }
    paintJoinedBatch(CopyRow { *this });
    endCopyingPass();
}

void DrawCopyManager::onDrawCopyImage(int x, int y) { paintPixel({}, x, y, CopyRow { *this }); }
