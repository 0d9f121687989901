#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class FrameBuffer;
class Image;
} // namespace engine

namespace host {

/// The SDL2 window the frame buffer is streamed to. The game keeps the size it started with, as on a phone; the
/// window opens at that size (shrunk to fit the screen), may be resized, and shows the frame scaled into it with
/// its shape kept and bars at the sides, sharp on high-density displays (the drawable's own pixels are used).
class DesktopWindow {
public:
    /// Opens a window for a game of width x height pixels; null, with SDL's reason in `error`, when it cannot.
    static std::unique_ptr<DesktopWindow> open(const std::string& title, int width, int height, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// The picture the window manager shows for the program (straight RGBA, rows from the top).
    void setIcon(const engine::Image& icon);

    /// Copies the frame buffer (premultiplied, so it shows as drawn over black) to the window's back buffer, and
    /// `overlay` (premultiplied, the game's size, transparent where the game shows through) over it.
    void draw(const engine::FrameBuffer& frame, const engine::FrameBuffer* overlay = nullptr);
    /// Reads back what draw() put in the window and writes it as an opaque PNG; false (one log line) when it cannot.
    bool writeScreenshot(const std::string& path);
    /// Shows the back buffer.
    void show();

    /// A mouse position in window units (y down) to a point of the game (y up, origin bottom-left), through the
    /// letterbox the frame is drawn with.
    engine::Vec2 toPoint(int x, int y) const;

private:
    DesktopWindow(
        SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* frame, SDL_Texture* overlay, int width, int height);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* frame_;
    SDL_Texture* overlay_;
    int width_;
    int height_;
};

} // namespace host
