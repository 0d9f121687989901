#pragma once

#include "engine/base/Vec2.h"

namespace host {

/// A rectangle of whole pixels, y down, as SDL lays out a window's drawable area.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The window size to open at: the game's own size, shrunk with its shape kept when it does not fit in the
/// screen's usable area (a zero area: no screen known, the game's size as it is).
PixelRect fitWindowToScreen(int gameWidth, int gameHeight, int usableWidth, int usableHeight);

/// Where the game's frame is shown in a drawable of outputWidth x outputHeight pixels: as large as fits with
/// its shape kept, centred, with bars along the two other sides.
PixelRect letterbox(int gameWidth, int gameHeight, int outputWidth, int outputHeight);

/// A mouse position in window units (y down; on a high-density display a unit may be several drawable pixels)
/// to a point of the game (y up, origin bottom-left), through the same letterbox the frame is drawn with.
engine::Vec2 windowToGame(double x, double y, int windowWidth, int windowHeight, int outputWidth, int outputHeight,
    int gameWidth, int gameHeight);

} // namespace host
