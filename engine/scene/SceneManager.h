#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WindowView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class ActionManager;
class AutoreleasePool;
class EventDispatcher;
class Scheduler;
class TextureCache;

/// Runs the frame loop. One frame: apply a pending scene replacement, deliver queued input, run work
/// posted from other threads, advance actions and then timers by dt, render, carry out the orders
/// placed for this frame, drain the autorelease pool.
class SceneManager {
public:
    /// The current engine's scene manager (engine::Engine owns it).
    static SceneManager& getInstance();

    /// The loop drives these services of its engine; they must outlive it.
    SceneManager(AutoreleasePool& pool, Scheduler& scheduler, ActionManager& actions, EventDispatcher& events,
        TextureCache& textures);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// The window size in points; the host sets it before the game starts.
    const Size& getWinSize() const { return winSize_; }
    void setWinSize(const Size& size) { winSize_ = size; }

    WindowView* getWindowView() const { return windowView_.get(); }
    void setWindowView(WindowView* view) { windowView_ = view; }

    Scene* getRunningScene() const { return runningScene_.get(); }
    /// The old scene leaves and the new one enters at the start of the next frame; with no scene
    /// running this simply runs the new one.
    void replaceScene(Scene* scene);
    void runWithScene(Scene* scene) { replaceScene(scene); }

    /// Seconds per frame; the host steps the loop at this rate.
    double getAnimationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    /// A stopped loop advances and renders nothing until restarted.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    bool isDisplayStats() const { return displayStats_; }
    void setDisplayStats(bool show) { displayStats_ = show; }

    /// Thread-safe: the work runs on the engine thread during the next frame.
    void postToEngineThread(std::function<void()> work);
    using EngineThreadPoster = std::function<void(std::function<void()>)>;
    /// postToEngineThread for other threads to keep: once this scene manager is gone, what they post is dropped.
    EngineThreadPoster getEngineThreadPoster() const;
    /// Work carried out after rendering the next frame (a render texture's file write).
    void orderForNextFrame(std::function<void()> order);
    /// The host's renderer, called once per frame with the running scene.
    void setFrameRenderer(std::function<void(Scene&)> renderer) { frameRenderer_ = std::move(renderer); }

    /// One frame of dt seconds.
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// Seconds of game time: the sum of every frame's dt, this frame's included.
    double getGameTime() const { return gameTime_; }

    Scheduler& getScheduler() const { return scheduler_; }
    ActionManager& getActionManager() const { return actions_; }
    EventDispatcher& getEventDispatcher() const { return events_; }

    /// Ends the running scene and forgets every pending change, timer, action and listener (tests, shutdown).
    void end();

private:
    void applyPendingScene();
    void runPostedWork();
    void carryOutOrders();

    AutoreleasePool& pool_;
    Scheduler& scheduler_;
    ActionManager& actions_;
    EventDispatcher& events_;
    TextureCache& textures_;
    Size winSize_ { 768, 1024 };
    RefPtr<WindowView> windowView_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool displayStats_ = false;
    std::function<void(Scene&)> frameRenderer_;
    struct PostedWork {
        std::mutex mutex;
        std::vector<std::function<void()>> work;
        void post(std::function<void()> item);
        std::vector<std::function<void()>> take();
    };
    std::shared_ptr<PostedWork> posted_ = std::make_shared<PostedWork>();
    std::vector<std::function<void()>> ordersPlaced_;
    std::vector<std::function<void()>> ordersDue_;
    uint64_t totalFrames_ = 0;
    double gameTime_ = 0;
};

} // namespace engine
