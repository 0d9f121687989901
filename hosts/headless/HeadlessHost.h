#pragma once

#include "engine/base/Vec2.h"
#include "engine/core/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "hosts/common/GameStarter.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/ScriptEvent.h"
#include "hosts/headless/LogCapture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class FrameBuffer;
class InProcessJavaBackend;
class RecordingAudioBackend;
class Scene;
} // namespace engine

namespace host {

/// The game without a window, on a virtual clock: every frame advances exactly the frame interval
/// (SceneManager::getAnimationInterval), whatever the wall clock does. It holds the engine, which is the current
/// one while the host lives, with a recording audio backend, the in-process stand-in for the Java side and the
/// asset root; it also captures the log and fixes the start-time clock.
class HeadlessHost {
public:
    /// Sets the window size, the asset folder (`assetFolder`, already found) and the clock; the game starts at
    /// launch().
    HeadlessHost(const HostOptions& options, const std::string& assetFolder, GameStarter game, bool echoLog);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    /// The game's launch step.
    void launch();
    /// One frame of the engine: input queued so far is delivered in it.
    void stepFrame();
    /// Frames stepped so far; they go on while the game is in the background.
    uint64_t getFrame() const { return frame_; }
    /// Game time in seconds: the sum of the intervals of the frames stepped.
    double getTime() const { return time_; }
    /// The game time the next frame will have.
    double getNextFrameTime() const;
    /// Wall-clock seconds the last frame's engine work took: input, update and drawing (when a frame renderer is
    /// set), without the wait for the frame's picture writes, which a host with a window does not wait for.
    double getLastFrameWorkSeconds() const { return lastFrameWorkSeconds_; }

    /// A touch of one finger, delivered in the next frame; the point is remembered as that finger's last.
    void touch(engine::TouchPhase phase, engine::Vec2 point, int touchId = 0);
    /// Where the finger last touched; (0, 0) for one never seen.
    engine::Vec2 getLastTouchPoint(int touchId = 0) const;
    /// A drag of one finger: begins at `from` in the next frame, moves once in every frame after it and ends at
    /// `to` in the frame `seconds` later (rounded to whole frames; 0 moves and ends in the first frame).
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds, int touchId = 0);
    /// Whether a drag has not ended yet.
    bool isDragging() const { return !drags_.empty(); }
    /// A key pressed and released in the next frame.
    void pressKey(engine::KeyCode code);
    void enterBackground();
    void enterForeground();
    /// The Java side reports that a banner is on screen.
    void reportBanner();

    engine::Scene* getRunningScene() const;
    /// Where a target lands now: its point, the centre of its node, or the finger's last point for None.
    /// Nothing when its node or picture is not found in the running scene.
    std::optional<engine::Vec2> resolve(const TouchTarget& target, int touchId = 0) const;

    /// The state dump of this moment.
    std::string dumpJson() const;
    /// The running scene drawn now into the frame buffer (opaque black behind it).
    const engine::FrameBuffer& renderFrame();
    /// Writes renderFrame() as PNG, making missing folders; whole or not at all, and never over anything but a
    /// regular file. False, with why in `error`, when it cannot.
    bool writeShot(const std::string& path, std::string& error);
    /// Writes dumpJson() as writeShot() writes its picture.
    bool writeDump(const std::string& path, std::string& error) const;

    LogCapture& getLog() { return *log_; }
    const LogCapture& getLog() const { return *log_; }
    engine::RecordingAudioBackend& getAudio() { return *audio_; }
    engine::InProcessJavaBackend& getJava() { return *java_; }
    const engine::Size& getWindowSize() const { return windowSize_; }

private:
    struct Drag {
        engine::Vec2 from;
        engine::Vec2 to;
        uint64_t beginFrame = 0;
        unsigned frames = 0;
        int touchId = 0;
    };

    double clock() const;
    // Input and the game's hooks belong to the frame that follows; so do the log lines and calls they cause.
    void stampNextFrame();
    void queueTouch(engine::TouchPhase phase, engine::Vec2 point, int touchId);
    void advanceDrags();

    // Before the engine, so that lines logged while it tears down are still captured.
    std::unique_ptr<LogCapture> log_;
    engine::Engine engine_;
    GameStarter game_;
    engine::Size windowSize_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    engine::InProcessJavaBackend* java_ = nullptr;
    std::unique_ptr<engine::FrameBuffer> frameBuffer_;
    uint64_t frame_ = 0;
    double time_ = 0;
    double stampTime_ = 0;
    double lastFrameWorkSeconds_ = 0;
    // Ids are bounded by the script's rules, so this stays small.
    std::map<int, engine::Vec2> lastTouchPoints_;
    std::vector<Drag> drags_;
};

} // namespace host
