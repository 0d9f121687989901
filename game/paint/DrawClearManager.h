#pragma once

#include "game/paint/DrawManager.h"

/// The washing painter: blends the canvas toward the draw image, ignoring the range image.
class DrawClearManager : public DrawManager {
public:
    /// Moves every pixel of the batch rectangles 40 % toward the draw image, once per rectangle covering it.
    void drawClearData();
    /// Moves the canvas pixel at (x, y) 40 % toward the draw image: new = old x 0.6 + target x 0.4 per byte, in
    /// single precision, truncated.
    void onDrawClearImage(int x, int y);

protected:
    DrawClearManager() = default;
    ~DrawClearManager() override = default;
};
