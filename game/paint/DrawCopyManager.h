#pragma once

#include "game/paint/DrawCoverManager.h"

/// The stamping painter: puts the draw image's pixels on the canvas where the range test allows.
class DrawCopyManager : public DrawCoverManager {
public:
    /// Copies every pixel of the batch rectangles from the draw image where the range test allows.
    void drawCopyData();
    /// Copies the 4 bytes of pixel (x, y) from the draw image to the canvas, unless the range image forbids it.
    void onDrawCopyImage(int x, int y);

protected:
    DrawCopyManager() = default;
    ~DrawCopyManager() override = default;
};
