#pragma once

#include "game/paint/DrawClearManager.h"

/// The soft painter: blends the canvas toward the draw image, most at the brush centre, nothing at its rim.
class DrawCoverManager : public DrawClearManager {
public:
    /// Covers every pixel of the batch rectangles where the range test allows, once per rectangle covering it.
    void drawCoverData();
    /// Moves the canvas pixel at (x, y) toward the draw image by a = (Radius - d) / Radius x 0.2, d the whole-pixel
    /// distance from the rectangle's centre; single precision, truncated. Pixels farther than Radius stay.
    void onDrawCoverImage(DrawRect rect, int x, int y);

protected:
    DrawCoverManager() = default;
    ~DrawCoverManager() override = default;
};
