#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/image/TextureCache.h"
#include "engine/input/EventDispatcher.h"
#include "engine/java/JavaBridge.h"
#include "engine/render/PngWriteQueue.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scheduler.h"

#include <memory>

namespace engine {

/// Every engine service, owned together, with the scene manager's frame loop at their heart. Each service's
/// getInstance() reaches the current engine: the one made last that still lives or, while none does, one made
/// on first use that lives until the process ends (engine tests, tools).
///
/// A host holds one Engine; its destruction is the teardown, in this order:
///  1. PNG writes already queued finish, so a picture asked for just before closing lands on disk;
///  2. the running scene leaves, the pool drains, and actions, timers, listeners, queued input, posted work and
///     orders are dropped (SceneManager::end);
///  3. the application goes;
///  4. the texture cache lets go of its textures, the audio and Java backends go (a device they hold is free);
///  5. the services are destroyed in the reverse of the order they were made (the PNG writer's thread joins
///     first, file lookup last), so whatever dies on the way still finds the services its destructor reaches;
///  6. the engine that was current before this one is current again.
/// Engines nest: they must end in the reverse order of their making.
class Engine {
public:
    /// Becomes the current engine.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();

    FileUtils& getFileUtils() { return files_; }
    AutoreleasePool& getAutoreleasePool() { return pool_; }
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return events_; }
    TextureCache& getTextureCache() { return textures_; }
    AudioEngine& getAudioEngine() { return audio_; }
    JavaBridge& getJavaBridge() { return java_; }
    SceneManager& getSceneManager() { return scenes_; }
    const SceneManager& getSceneManager() const { return scenes_; }
    PngWriteQueue& getPngWriteQueue() { return pngWrites_; }

    /// The game's application, or null before the game hands it over.
    Application* getApplication() const { return application_.get(); }
    /// Takes ownership, replacing (and destroying) an earlier one.
    void setApplication(std::unique_ptr<Application> application);

private:
    // Made first and destroyed last: the previous engine is current again only once every service is gone.
    class CurrentSlot {
    public:
        explicit CurrentSlot(Engine* engine);
        ~CurrentSlot();
        CurrentSlot(const CurrentSlot&) = delete;
        CurrentSlot& operator=(const CurrentSlot&) = delete;

    private:
        Engine* engine_;
        Engine* previous_;
    };

    CurrentSlot slot_;
    FileUtils files_;
    AutoreleasePool pool_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    TextureCache textures_;
    AudioEngine audio_;
    JavaBridge java_;
    SceneManager scenes_;
    PngWriteQueue pngWrites_;
    std::unique_ptr<Application> application_;
};

} // namespace engine
