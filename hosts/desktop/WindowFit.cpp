/*
 * Pure arithmetic for placing the game in a window: an opening size, the rectangle the frame
 * fills, and the way back from a mouse position. windowToGame() goes through letterbox(), so it
 * inverts exactly the placement used for drawing.
 */
#include "hosts/desktop/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace host {

// Shrinks but does not enlarge: 1200 x 1600 in 1440 x 800 has scale min(1.2, 0.5) = 0.5, giving
// 600 x 800. Rounding down keeps the result inside the screen, and neither side drops below 1.
PixelRect fitWindowToScreen(int gameWidth, int gameHeight, int usableWidth, int usableHeight)
{
    if (usableWidth <= 0 || usableHeight <= 0 || (gameWidth <= usableWidth && gameHeight <= usableHeight)) {
        return { 0, 0, gameWidth, gameHeight };
    }
    const double scale = std::min(double(usableWidth) / gameWidth, double(usableHeight) / gameHeight);
    return { 0, 0, std::max(1, int(std::floor(gameWidth * scale))), std::max(1, int(std::floor(gameHeight * scale))) };
}

PixelRect letterbox(int gameWidth, int gameHeight, int outputWidth, int outputHeight)
{
    if (gameWidth <= 0 || gameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        return {};
    }
    // Integer cross-multiplication, so a window of exactly the game's shape gets no bar at all.
    const long long wide = (long long)outputWidth * gameHeight;
    const long long tall = (long long)outputHeight * gameWidth;
    // For a 640 x 960 game in 1280 x 960 pixels, wide is 1228800 and tall 614400, so the bars go
    // left and right: width 640 at x = 320.
    if (wide >= tall) {
        const int width = int(tall / gameHeight);
        return { (outputWidth - width) / 2, 0, width, outputHeight };
    }
    const int height = int(wide / gameWidth);
    return { 0, (outputHeight - height) / 2, outputWidth, height };
}

engine::Vec2 windowToGame(double x, double y, int windowWidth, int windowHeight, int outputWidth, int outputHeight,
    int gameWidth, int gameHeight)
{
    const PixelRect shown = letterbox(gameWidth, gameHeight, outputWidth, outputHeight);
    if (shown.width <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return { float(x), float(gameHeight - y) };
    }
    // With that letterbox and a 640 x 480 window, mouse (320, 240) is pixel (640, 480) and game
    // point (320, 480). A position over a bar lands outside the game: x = 0 gives -320.
    const double pixelX = x * outputWidth / windowWidth;
    const double pixelY = y * outputHeight / windowHeight;
    const double gameX = (pixelX - shown.x) * gameWidth / shown.width;
    const double gameY = (pixelY - shown.y) * gameHeight / shown.height;
    return { float(gameX), float(gameHeight - gameY) };
}

} // namespace host
