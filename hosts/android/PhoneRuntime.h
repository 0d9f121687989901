#pragma once

#include "engine/base/PixelBox.h"
#include "engine/input/EventDispatcher.h"
#include "hosts/android/BitmapFrame.h"
#include "hosts/android/FramePacer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class FrameBuffer;
class JniContext;
} // namespace engine

namespace host {

/// One finger of a touch event: the phone's pointer id and its point in surface pixels (x right, y down).
struct PointerTouch {
    int id = 0;
    float x = 0;
    float y = 0;
};

/// The game on a phone: what the activity's natives do. The thread that starts it is the engine thread; frames,
/// surface changes and the start itself are taken on that thread only, while touches, the back key, pause and
/// resume from another thread are posted to it and happen at its next frame. Nothing here sleeps or waits:
/// the caller paces the frames.
class PhoneRuntime {
public:
    static PhoneRuntime& getInstance();

    /// The library's JNI context, for the audio backend; set once when the library loads.
    void setJniContext(std::shared_ptr<engine::JniContext> context) { jni_ = std::move(context); }

    /// Starts the game once: assets are read from `assetFolder`, `picturesFolder` is made for the photos, and the
    /// window is width x height pixels (one point a pixel). False (logged) when already started or the size is
    /// not 1..8192 a side.
    bool start(const std::string& assetFolder, const std::string& picturesFolder, int width, int height);
    /// The surface was made again or resized: the next frame is drawn whole, at the new size. Off the engine
    /// thread it is ignored.
    void resizeSurface(int width, int height);
    /// Runs the game time due at the display frame `frameTimeNanos` and brings `bitmap` (capacity bytes, see
    /// BitmapFrame) up to date. The box of bitmap pixels written, empty when none; nothing when refused (not
    /// started, another thread, a bitmap too small).
    std::optional<engine::PixelBox> frame(int64_t frameTimeNanos, uint8_t* bitmap, size_t capacity);
    /// Fingers of one touch event; points that are not finite are dropped.
    void touches(engine::TouchPhase phase, const std::vector<PointerTouch>& pointers);
    void pressBackKey();
    /// The application's background step (frame loop stopped, music paused); a second pause is ignored.
    void pause();
    /// The foreground step after a pause; the time away is not played.
    void resume();

    bool isStarted() const { return started_; }

private:
    PhoneRuntime() = default;

    bool isEngineThread() const { return std::this_thread::get_id() == engineThread_.load(); }
    /// Runs `work` now on the engine thread, else posts it there.
    void onEngineThread(std::function<void()> work);
    bool refusedOffThread(const char* what) const;

    std::shared_ptr<engine::JniContext> jni_;
    // Read by the threads that post touches and keys.
    std::atomic<bool> started_ = false;
    std::atomic<std::thread::id> engineThread_;
    bool paused_ = false;
    std::unique_ptr<engine::FrameBuffer> frameBuffer_;
    BitmapFrame bitmap_;
    FramePacer pacer_;
};

} // namespace host
