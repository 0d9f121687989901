#include "engine/core/Engine.h"

#include "engine/actions/Action.h"

#include <atomic>
#include <cassert>

namespace engine {
namespace {

// Read from other threads too (the Java side's callbacks post to the engine thread); set only on the engine
// thread, when an engine begins or ends.
std::atomic<Engine*> currentEngine { nullptr };

} // namespace

Engine::CurrentSlot::CurrentSlot(Engine* engine)
    : engine_(engine)
    , previous_(currentEngine.exchange(engine))
{
}

Engine::CurrentSlot::~CurrentSlot()
{
    [[maybe_unused]] Engine* const ending = currentEngine.exchange(previous_);
    assert(ending == engine_ && "engines end in the reverse order of their making");
}

Engine::Engine()
    : slot_(this)
    , scenes_(pool_, scheduler_, actions_, events_, textures_)
{
    // The poster outlives this engine if need be, so the writer thread never reaches a scene manager that is gone.
    pngWrites_.setDelivery(scenes_.getEngineThreadPoster());
}

Engine::~Engine()
{
    pngWrites_.waitUntilIdle();
    scenes_.end();
    application_.reset();
    textures_.removeAllTextures();
    audio_.setBackend(nullptr);
    java_.setBackend(nullptr);
}

Engine& Engine::current()
{
    if (Engine* engine = currentEngine.load()) {
        return *engine;
    }
    // Never destroyed: nodes and textures still alive at exit reach it from their destructors.
    static Engine* processEngine = new Engine();
    return *processEngine;
}

void Engine::setApplication(std::unique_ptr<Application> application)
{
    application_.reset();
    application_ = std::move(application);
}

FileUtils& FileUtils::getInstance() { return Engine::current().getFileUtils(); }
AutoreleasePool& AutoreleasePool::getInstance() { return Engine::current().getAutoreleasePool(); }
Scheduler& Scheduler::getInstance() { return Engine::current().getScheduler(); }
ActionManager& ActionManager::getInstance() { return Engine::current().getActionManager(); }
EventDispatcher& EventDispatcher::getInstance() { return Engine::current().getEventDispatcher(); }
TextureCache& TextureCache::getInstance() { return Engine::current().getTextureCache(); }
AudioEngine& AudioEngine::getInstance() { return Engine::current().getAudioEngine(); }
JavaBridge& JavaBridge::getInstance() { return Engine::current().getJavaBridge(); }
SceneManager& SceneManager::getInstance() { return Engine::current().getSceneManager(); }
PngWriteQueue& PngWriteQueue::getInstance() { return Engine::current().getPngWriteQueue(); }
Application* Application::getInstance() { return Engine::current().getApplication(); }

} // namespace engine
