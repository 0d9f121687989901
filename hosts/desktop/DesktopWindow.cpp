/*
 * Streams the game's frame, and optionally a second one laid over it, into a resizable SDL window,
 * scaling both into the same letterboxed rectangle. open() acquires the video subsystem, window,
 * renderer and two textures and builds the object once all of them exist; the destructor gives
 * them back in reverse order. For one picture, draw() fills the back buffer, writeScreenshot() may
 * then read it, and show() presents it, in that order. Drawing and mouse conversion both work from
 * the drawable's current size, so they still agree after a resize.
 */
#include "hosts/desktop/DesktopWindow.h"

#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/image/PngCodec.h"
#include "engine/render/FrameBuffer.h"
#include "hosts/desktop/WindowFit.h"

#include <SDL.h>
#include <vector>

namespace host {
namespace {

// Small enough for any screen, large enough that the buttons can still be hit.
constexpr int kSmallestSide = 120;

// Returns null when SDL cannot create the texture, leaving the reason in SDL_GetError() for open()
// to report. The size is fixed here, so the buffers uploaded later must match it.
SDL_Texture* streamingTexture(SDL_Renderer* renderer, int width, int height, SDL_BlendMode blend)
{
    // ARGB8888 is SDL's name for native-endian 0xAARRGGBB words: the frame buffer's own layout, so no conversion.
    SDL_Texture* texture
        = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
        // Exact pixels at the game's own size, smooth when the window is scaled.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Looks at display 0 only. An empty rectangle on failure makes fitWindowToScreen() keep the game's
// own size.
PixelRect usableScreenArea()
{
    SDL_Rect area {};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) {
        return {};
    }
    return { area.x, area.y, area.w, area.h };
}

} // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, int width, int height, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const PixelRect usable = usableScreenArea();
    // The first size treats game pixels as window units; the real density can be asked for only
    // once the renderer exists, so the size may be corrected below.
    const PixelRect size = fitWindowToScreen(width, height, usable.width, usable.height);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
        size.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // From here each step runs only if the one before it succeeded, so a null overlay at the end
    // stands for a failure anywhere in the chain.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* frame = renderer ? streamingTexture(renderer, width, height, SDL_BLENDMODE_NONE) : nullptr;
    // The overlay is premultiplied, as the frame buffer is: blending it is one plus (1 - alpha) times the game.
    const SDL_BlendMode premultipliedOver
        = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_Texture* overlay = frame ? streamingTexture(renderer, width, height, premultipliedOver) : nullptr;
    if (!overlay) {
        // The reason is copied before the cleanup, since the destroy calls may change SDL's error
        // text.
        error = SDL_GetError();
        if (frame) {
            SDL_DestroyTexture(frame);
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kSmallestSide, kSmallestSide);
    // On a high-density display a window unit is several drawable pixels: the window opens at the size whose
    // drawable is the game's own, so each frame pixel is one screen pixel, sharp.
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    if (outputWidth > size.width && size.width > 0) {
        // A 640 x 960 game on a 1440 x 900 screen first gets a 600 x 900 window. If its drawable
        // is 1200 pixels wide, density is 2, and the window becomes 320 x 480 units, whose
        // drawable is 640 x 960 again.
        const double density = double(outputWidth) / size.width;
        const PixelRect sharp
            = fitWindowToScreen(int(width / density), int(height / density), usable.width, usable.height);
        SDL_SetWindowSize(window, sharp.width, sharp.height);
    }
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, renderer, frame, overlay, width, height));
}

DesktopWindow::DesktopWindow(
    SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* frame, SDL_Texture* overlay, int width, int height)
    : window_(window)
    , renderer_(renderer)
    , frame_(frame)
    , overlay_(overlay)
    , width_(width)
    , height_(height)
{
}

DesktopWindow::~DesktopWindow()
{
    // Textures go before the renderer, because destroying a renderer frees its textures too and
    // would leave these two pointers dangling.
    SDL_DestroyTexture(overlay_);
    SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::setIcon(const engine::Image& icon)
{
    if (icon.getData() == nullptr) {
        return;
    }
    // The surface borrows the icon's pixels without copying them, and they are only read, hence
    // the const_cast. RGBA32 means the bytes R, G, B, A in memory order on any machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.getData()), icon.getWidth(),
        icon.getHeight(), 32, icon.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
}

void DesktopWindow::draw(const engine::FrameBuffer& frame, const engine::FrameBuffer* overlay)
{
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const PixelRect shown = letterbox(width_, height_, outputWidth, outputHeight);
    const SDL_Rect target { shown.x, shown.y, shown.width, shown.height };
    // A null rectangle updates the whole texture, so the frame must be as large as the game size
    // given to open(). The pitch is in bytes, four to a pixel.
    SDL_UpdateTexture(frame_, nullptr, frame.getPixels(), frame.getWidth() * 4);
    // The clear paints the letterbox bars black; without it they would hold whatever the back
    // buffer had before.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, &target);
    if (overlay) {
        SDL_UpdateTexture(overlay_, nullptr, overlay->getPixels(), overlay->getWidth() * 4);
        SDL_RenderCopy(renderer_, overlay_, nullptr, &target);
    }
}

// Call it after draw() and before show(): SDL does not keep the back buffer's contents once it is
// presented. The picture has the drawable's size, bars included, not the game's.
bool DesktopWindow::writeScreenshot(const std::string& path)
{
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        engine::warn("DESKTOP: cannot read the window (%s)", SDL_GetError());
        return false;
    }
    std::vector<uint32_t> words(std::size_t(width) * std::size_t(height));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, words.data(), width * 4) != 0) {
        engine::warn("DESKTOP: cannot read the window (%s)", SDL_GetError());
        return false;
    }
    // A window has no alpha: what it shows is opaque, whatever the read-back alpha says.
    std::vector<uint8_t> rgba(words.size() * 4);
    for (std::size_t index = 0; index < words.size(); ++index) {
        // Takes each 0xAARRGGBB word apart into the byte order PNG wants: 0xFF336699 becomes 0x33,
        // 0x66, 0x99, then 255.
        rgba[index * 4] = uint8_t(words[index] >> 16);
        rgba[index * 4 + 1] = uint8_t(words[index] >> 8);
        rgba[index * 4 + 2] = uint8_t(words[index]);
        rgba[index * 4 + 3] = 255;
    }
    std::string error;
    if (!engine::writePngFile(path, width, height, rgba.data(), std::size_t(width) * 4, error)) {
        engine::warn("DESKTOP: cannot write %s (%s)", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

void DesktopWindow::show() { SDL_RenderPresent(renderer_); }

engine::Vec2 DesktopWindow::toPoint(int x, int y) const
{
    // Both sizes are needed because the mouse comes in window units while the letterbox is laid
    // out in drawable pixels.
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    return windowToGame(x, y, windowWidth, windowHeight, outputWidth, outputHeight, width_, height_);
}

} // namespace host
