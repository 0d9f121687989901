#include "engine/scene/SceneManager.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/image/TextureCache.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/PngWriteQueue.h"
#include "engine/scene/Scheduler.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {

// The rest of a frame's interval goes to showing it and to the rest of the system.
constexpr double kDecodeShareOfFrame = 0.7;

} // namespace

SceneManager& SceneManager::getInstance()
{
    // Never destroyed: nodes and textures still alive at exit reach it from their destructors.
    static auto* manager = new SceneManager();
    return *manager;
}

SceneManager::SceneManager()
{
    // Never destroyed, so the writer thread may post results to it until the process ends.
    PngWriteQueue::getInstance().setDelivery(
        [this](std::function<void()> result) { postToEngineThread(std::move(result)); });
}

Scheduler& SceneManager::getScheduler() const { return Scheduler::getInstance(); }
ActionManager& SceneManager::getActionManager() const { return ActionManager::getInstance(); }
EventDispatcher& SceneManager::getEventDispatcher() const { return EventDispatcher::getInstance(); }

void SceneManager::replaceScene(Scene* scene)
{
    if (scene) {
        nextScene_ = scene;
    }
}

void SceneManager::postToEngineThread(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(postedMutex_);
    postedWork_.push_back(std::move(work));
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
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        work.swap(postedWork_);
    }
    for (auto& item : work) {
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
        AutoreleasePool::getInstance().drain();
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
    EventDispatcher::getInstance().dispatchQueuedEvents(scene.get());
    runPostedWork();
    Scheduler::getInstance().beginFrameUpdate();
    ActionManager::getInstance().update(dt);
    Scheduler::getInstance().update(dt);
    if (runningScene_ && frameRenderer_) {
        frameRenderer_(*runningScene_);
    }
    carryOutOrders();
    AutoreleasePool::getInstance().drain();
    // With no decoder threads, pictures asked for ahead are decoded here, in what the frame leaves of its interval.
    TextureCache::getInstance().decodeAheadUntil(frameStart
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
    AutoreleasePool::getInstance().drain();
    ActionManager::getInstance().removeAllActions();
    Scheduler::getInstance().unscheduleAll();
    EventDispatcher::getInstance().removeAllEventListeners();
    EventDispatcher::getInstance().discardInput();
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        postedWork_.clear();
    }
    ordersPlaced_.clear();
    ordersDue_.clear();
    frameRenderer_ = nullptr;
    windowView_.reset();
    animating_ = true;
    totalFrames_ = 0;
    gameTime_ = 0;
}

} // namespace engine
