#include "engine/scene/SceneManager.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/image/TextureCache.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scheduler.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {

// Decoding ahead stops this far into a frame's interval (3.3 ms at 60 Hz), so a frame that decodes stays as short
// as a quick one; a large picture simply takes a few frames' slices.
constexpr double kDecodeShareOfFrame = 0.2;

} // namespace

SceneManager::SceneManager(AutoreleasePool& pool, Scheduler& scheduler, ActionManager& actions, EventDispatcher& events,
    TextureCache& textures)
    : pool_(pool)
    , scheduler_(scheduler)
    , actions_(actions)
    , events_(events)
    , textures_(textures)
{
}

void SceneManager::replaceScene(Scene* scene)
{
    // Null leaves the pending scene as it is; a second call before the swap replaces the first
    // one's scene, which then never enters.
    if (scene) {
        nextScene_ = scene;
    }
}

void SceneManager::PostedWork::post(std::function<void()> item)
{
    std::lock_guard<std::mutex> lock(mutex);
    work.push_back(std::move(item));
}

std::vector<std::function<void()>> SceneManager::PostedWork::take()
{
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(work, {});
}

void SceneManager::postToEngineThread(std::function<void()> work) { posted_->post(std::move(work)); }

SceneManager::EngineThreadPoster SceneManager::getEngineThreadPoster() const
{
    return [posted = posted_](std::function<void()> work) { posted->post(std::move(work)); };
}

void SceneManager::orderForNextFrame(std::function<void()> order) { ordersPlaced_.push_back(std::move(order)); }

void SceneManager::applyPendingScene()
{
    if (!nextScene_) {
        return;
    }
    // Held here through the change: the leaving steps and the enter steps run game code, which may replace the
    // scene again or end the loop.
    const RefPtr<Scene> entering = std::move(nextScene_);
    RefPtr<Scene> leaving = std::exchange(runningScene_, entering);
    if (leaving) {
        leaving->onExit();
        leaving->cleanup();
    }
    leaving.reset();
    if (runningScene_ != entering) {
        return;
    }
    entering->onEnter();
    if (runningScene_ == entering) {
        entering->onEnterTransitionDidFinish();
    }
}

void SceneManager::runPostedWork()
{
    for (auto& item : posted_->take()) {
        item();
    }
}

void SceneManager::carryOutOrders()
{
    std::vector<std::function<void()>> due;
    due.swap(ordersDue_);
    for (auto& order : due) {
        order();
    }
}

void SceneManager::mainLoop(float dt)
{
    if (!animating_) {
        runPostedWork();
        pool_.drain();
        return;
    }
    const auto frameStart = std::chrono::steady_clock::now();
    ++totalFrames_;
    gameTime_ += dt;
    // Orders placed during the previous frame are carried out at the end of this one.
    ordersDue_.insert(
        ordersDue_.end(), std::make_move_iterator(ordersPlaced_.begin()), std::make_move_iterator(ordersPlaced_.end()));
    ordersPlaced_.clear();

    applyPendingScene();
    // The frame's scene lives through the frame, even if a touch or a timer ends the loop.
    const RefPtr<Scene> scene = runningScene_;
    events_.dispatchQueuedEvents(scene.get());
    runPostedWork();
    scheduler_.beginFrameUpdate();
    actions_.update(dt);
    scheduler_.update(dt);
    if (runningScene_ && frameRenderer_) {
        frameRenderer_(*runningScene_);
    }
    carryOutOrders();
    pool_.drain();
    // With no decoder threads, pictures asked for ahead are decoded here, in what the frame leaves of its interval.
    textures_.decodeAheadUntil(frameStart
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kDecodeShareOfFrame * getAnimationInterval())));
}

void SceneManager::end()
{
    nextScene_.reset();
    if (runningScene_) {
        RefPtr<Scene> leaving = std::move(runningScene_);
        runningScene_.reset();
        leaving->onExit();
        leaving->cleanup();
    }
    pool_.drain();
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    events_.removeAllEventListeners();
    events_.discardInput();
    posted_->take();
    ordersPlaced_.clear();
    ordersDue_.clear();
    frameRenderer_ = nullptr;
    windowView_.reset();
    animating_ = true;
    totalFrames_ = 0;
    gameTime_ = 0;
}

} // namespace engine
