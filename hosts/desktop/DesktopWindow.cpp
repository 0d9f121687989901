/*
 * Shows a frame held in memory by copying it to a streaming texture and from there to the SDL
 * renderer. draw() fills the back buffer and show() presents it; writeScreenshot() belongs between
 * the two, since the back buffer's contents are not dependable after presenting. The window,
 * renderer and texture are created as a set and owned by one object.
 */
#include "hosts/desktop/DesktopWindow.h"

#include "engine/base/Log.h"
#include "engine/image/PngCodec.h"
#include "engine/render/FrameBuffer.h"

#include <SDL.h>
#include <vector>

namespace host {

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, int width, int height, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    // Each step is skipped when the one before failed, so the single check of the texture covers
    // all three.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    // ARGB8888 is SDL's name for native-endian 0xAARRGGBB words: the frame buffer's own layout, so no conversion.
    SDL_Texture* texture = renderer
        ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height)
        : nullptr;
    if (!texture) {
        // Read before the clean-up, whose SDL calls could replace the message.
        error = SDL_GetError();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        // SDL counts subsystem starts, so each successful start needs one matching quit, here or
        // in the destructor.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The pixels are already multiplied by their alpha; blending would apply it a second time or
    // mix in the background.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, renderer, texture, width, height, title));
}

DesktopWindow::DesktopWindow(
    SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width, int height, std::string title)
    : window_(window)
    , renderer_(renderer)
    , texture_(texture)
    , width_(width)
    , height_(height)
    , title_(std::move(title))
{
}

// Goes in reverse order of creation: destroying the renderer also frees its textures, so the
// texture has to go first.
DesktopWindow::~DesktopWindow()
{
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::setTitle(const std::string& title)
{
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

uint32_t DesktopWindow::getWindowId() const { return SDL_GetWindowID(window_); }

void DesktopWindow::draw(const engine::FrameBuffer& frame)
{
    // The row length is in bytes, 4 per pixel: 1920 for a width of 480. A null rectangle updates
    // the whole texture, so the frame must have the size given to open().
    SDL_UpdateTexture(texture_, nullptr, frame.getPixels(), frame.getWidth() * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

bool DesktopWindow::writeScreenshot(const std::string& path)
{
    int width = 0, height = 0;
    // Asks for the renderer's size in pixels, which need not equal the window's size on a scaled
    // display.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        engine::log("DESKTOP: cannot read the window (%s)", SDL_GetError());
        return false;
    }
    std::vector<uint32_t> words(std::size_t(width) * std::size_t(height));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, words.data(), width * 4) != 0) {
        engine::log("DESKTOP: cannot read the window (%s)", SDL_GetError());
        return false;
    }
    // A window has no alpha: what it shows is opaque, whatever the read-back alpha says.
    std::vector<uint8_t> rgba(words.size() * 4);
    // Shifts pick the channels whatever the byte order: 0xFF102030 becomes the bytes 10 20 30 FF.
    for (std::size_t index = 0; index < words.size(); ++index) {
        rgba[index * 4] = uint8_t(words[index] >> 16);
        rgba[index * 4 + 1] = uint8_t(words[index] >> 8);
        rgba[index * 4 + 2] = uint8_t(words[index]);
        rgba[index * 4 + 3] = 255;
    }
    std::string error;
    if (!engine::writePngFile(path, width, height, rgba.data(), std::size_t(width) * 4, error)) {
        engine::log("DESKTOP: cannot write %s (%s)", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

void DesktopWindow::show() { SDL_RenderPresent(renderer_); }

engine::Vec2 DesktopWindow::toPoint(int x, int y) const
{
    // Scales by the window's actual size, in case it differs from the one asked for. For a 480x320
    // game in a 960x640 window, (480, 160) is halved to (240, 80), and flipping y gives (240,
    // 240).
    int windowWidth = width_, windowHeight = height_;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const float scaleX = windowWidth > 0 ? float(width_) / float(windowWidth) : 1.0f;
    const float scaleY = windowHeight > 0 ? float(height_) / float(windowHeight) : 1.0f;
    return { float(x) * scaleX, float(height_) - float(y) * scaleY };
}

} // namespace host
