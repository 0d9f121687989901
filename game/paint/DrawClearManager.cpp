#include "game/paint/DrawClearManager.h"

#include <cstring>

namespace {

// new = old x 0.6 + target x 0.4: two statements, so that no compiler fuses them into one multiply-add that
// rounds differently.
inline uint8_t clearByte(uint8_t old, uint8_t target)
{
    const float kept = float(old) * 0.6f;
    const float moved = float(target) * 0.4f;
    return uint8_t(int(kept + moved));
}

struct ClearRow {
    bool operator()(const DrawRect&, int, int firstX, int lastX, uint8_t* canvas, const uint8_t* target) const
    {
        const std::size_t bytes = std::size_t(lastX - firstX + 1) * 4;
        std::size_t index = 0;
        // Blocks of a fixed length in local copies (the two images might be one), which the compiler turns into
        // vector code; each byte is still computed alone, with the same single-precision steps.
        constexpr std::size_t kBlock = 16;
        for (; index + kBlock <= bytes; index += kBlock) {
            uint8_t block[kBlock];
            uint8_t goal[kBlock];
            std::memcpy(block, canvas + index, kBlock);
            std::memcpy(goal, target + index, kBlock);
            for (std::size_t lane = 0; lane < kBlock; ++lane) {
                block[lane] = clearByte(block[lane], goal[lane]);
            }
            std::memcpy(canvas + index, block, kBlock);
        }
        for (; index < bytes; ++index) {
            canvas[index] = clearByte(canvas[index], target[index]);
        }
        return true;
    }
};

} // namespace

void DrawClearManager::drawClearData() { paintBatch(ClearRow {}); }

void DrawClearManager::onDrawClearImage(int x, int y) { paintPixel({}, x, y, ClearRow {}); }
