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
}

namespace host {

/// The SDL2 window the frame buffer is streamed to: one window pixel per frame-buffer pixel, not resizable.
class DesktopWindow {
public:
    /// Opens a window of width x height pixels; null, with SDL's reason in `error`, when it cannot.
    static std::unique_ptr<DesktopWindow> open(const std::string& title, int width, int height, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    void setTitle(const std::string& title);
    const std::string& getTitle() const { return title_; }
    uint32_t getWindowId() const;

    /// Copies the frame buffer (premultiplied, so it shows as drawn over black) to the window's back buffer.
    void draw(const engine::FrameBuffer& frame);
    /// Reads back what draw() put in the window and writes it as an opaque PNG; false (one log line) when it cannot.
    bool writeScreenshot(const std::string& path);
    /// Shows the back buffer.
    void show();

    /// A mouse position in window pixels (y down) to a point of the game (y up, origin bottom-left).
    engine::Vec2 toPoint(int x, int y) const;

private:
    DesktopWindow(
        SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width, int height, std::string title);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    int width_;
    int height_;
    std::string title_;
};

} // namespace host
