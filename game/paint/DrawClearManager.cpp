#include "game/paint/DrawClearManager.h"

namespace {

struct ClearRow {
    DrawClearManager& manager;

    bool operator()(const DrawRect&, int, int firstX, int lastX, std::size_t offset) const
    {
        uint8_t* canvas = manager.getInitImage()->getData() + offset;
        const uint8_t* target = manager.getDrawImage()->getData() + offset;
        const std::size_t bytes = std::size_t(lastX - firstX + 1) * 4;
        for (std::size_t index = 0; index < bytes; ++index) {
            // Two statements, so that no compiler fuses them into one multiply-add and rounds differently.
            const float kept = float(canvas[index]) * 0.6f;
            const float moved = float(target[index]) * 0.4f;
            canvas[index] = uint8_t(int(kept + moved));
        }
        return true;
    }
};

} // namespace

void DrawClearManager::drawClearData() { paintBatch(ClearRow { *this }); }

void DrawClearManager::onDrawClearImage(int x, int y) { paintPixel({}, x, y, ClearRow { *this }); }
