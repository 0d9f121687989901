#pragma once

#include "engine/base/Vec2.h"
#include "engine/core/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "hosts/common/GameStarter.h"
#include "hosts/common/HostOptions.h"
#include "hosts/desktop/DesktopOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace engine {
class FrameBuffer;
}

namespace host {

class DesktopWindow;
class QuitQuestion;
class ScriptRecorder;

/// The game in a window, one frame interval of game time per frame paced by the real clock: the mouse is the one
/// finger, Escape and Backspace are the back key, hiding or minimising the window sends the game to the background
/// and showing or restoring it brings it back. The back key's question is asked in the window (QuitQuestion). It holds
/// the engine, the current one while the host lives, with audio through SDL_mixer, the Java-side stand-in and the
/// asset root. Its destruction closes the question and the window, ends the engine and then SDL.
class DesktopHost {
public:
    /// Sets up the engine; the window opens in run().
    DesktopHost(
        const HostOptions& options, const DesktopOptions& desktop, const std::string& assetFolder, GameStarter game);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Opens the window, launches the game and runs frames until the window closes. The process's exit code.
    int run();

private:
    // Each takes the game time of the frame that will deliver the input, which is what a recording stores.
    void handleEvent(const SDL_Event& event, double at);
    void handleWindowEvent(uint8_t windowEvent, double at);
    void press(engine::Vec2 point, double at);
    void release(engine::Vec2 point, double at);
    void cancelTouch(double at);
    void askToQuit(std::function<void(bool quit)> answered);
    void touch(engine::TouchPhase phase, engine::Vec2 point, double at);
    void flushPendingMove(double at);
    void enterBackground(double at);
    void enterForeground(double at);
    void afterFrame();
    void writeDump() const;

    // SDL ends last, after the engine's audio backend has let go of its device.
    struct SdlSession {
        SdlSession() = default;
        ~SdlSession();
        SdlSession(const SdlSession&) = delete;
        SdlSession& operator=(const SdlSession&) = delete;
    };

    SdlSession sdl_;
    engine::Engine engine_;
    HostOptions options_;
    DesktopOptions desktop_;
    GameStarter game_;
    std::unique_ptr<engine::FrameBuffer> frameBuffer_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<QuitQuestion> quitQuestion_;
    std::unique_ptr<ScriptRecorder> recorder_;
    // Seconds of host time, frames in the background included, as the headless host counts them.
    double time_ = 0;
    uint64_t frame_ = 0;
    bool touching_ = false;
    // Mouse motion is folded into one move a frame, as a scripted drag moves.
    std::optional<engine::Vec2> pendingMove_;
    bool background_ = false;
    bool screenshotTaken_ = false;
    bool dumpWritten_ = false;
    bool quit_ = false;
};

} // namespace host
