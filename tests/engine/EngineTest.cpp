/*
 * These tests pin down what an Engine's lifetime means for the rest of the program: which engine
 * the getInstance calls reach while engines nest, in what order an ending engine lets go of its
 * scene and application, and what becomes of queued PNG writes and posted work. The recording
 * application and node append to one list of events owned by the test and declared ahead of the
 * engine, since their destructors still write to it. Inner blocks end the engines, and the checks
 * behind them look at what that left.
 */
#include "engine/core/Engine.h"

#include "engine/actions/DelayTime.h"
#include "engine/scene/Scene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;

std::vector<const void*> servicesReached()
{
    // The order must match servicesOf entry by entry, as the two lists are compared whole. The
    // application is already a pointer, since an engine may have none.
    return { &FileUtils::getInstance(), &AutoreleasePool::getInstance(), &Scheduler::getInstance(),
        &ActionManager::getInstance(), &EventDispatcher::getInstance(), &TextureCache::getInstance(),
        &AudioEngine::getInstance(), &JavaBridge::getInstance(), &SceneManager::getInstance(),
        &PngWriteQueue::getInstance(), Application::getInstance() };
}

std::vector<const void*> servicesOf(Engine& engine)
{
    return { &engine.getFileUtils(), &engine.getAutoreleasePool(), &engine.getScheduler(), &engine.getActionManager(),
        &engine.getEventDispatcher(), &engine.getTextureCache(), &engine.getAudioEngine(), &engine.getJavaBridge(),
        &engine.getSceneManager(), &engine.getPngWriteQueue(), engine.getApplication() };
}

class RecordingApplication : public Application {
public:
    explicit RecordingApplication(std::vector<std::string>& events)
        : events_(events)
    {
    }
    ~RecordingApplication() override { events_.push_back("application gone"); }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }

private:
    std::vector<std::string>& events_;
};

class RecordingNode : public Node {
public:
    static RecordingNode* create(std::vector<std::string>& events)
    {
        auto* node = new RecordingNode(events);
        return autoreleaseIfInitialised(node, node->init());
    }
    void onExit() override
    {
        // Recorded before the base class runs, so the entry marks the start of the exit.
        events_.push_back("node exit");
        Node::onExit();
    }

private:
    explicit RecordingNode(std::vector<std::string>& events)
        : events_(events)
    {
    }
    ~RecordingNode() override { events_.push_back("node gone"); }

    std::vector<std::string>& events_;
};

} // namespace

TEST(Engine, EveryServiceReachesTheInnermostLivingEngine_WhenEnginesNest)
{
    std::vector<std::string> events;
    Engine outer;
    outer.setApplication(std::make_unique<RecordingApplication>(events));
    EXPECT_EQ(servicesReached(), servicesOf(outer));
    {
        Engine inner;
        EXPECT_EQ(servicesReached(), servicesOf(inner));
        EXPECT_EQ(Application::getInstance(), nullptr);
    }
    EXPECT_EQ(servicesReached(), servicesOf(outer));
    // No "application gone" yet: the end of the inner engine left the outer one's application
    // alive.
    EXPECT_TRUE(events.empty());
}

TEST(Engine, EndingLeavesTheSceneBeforeTheApplicationGoes_AndDropsItsTimersAndActions)
{
    std::vector<std::string> events;
    {
        Engine engine;
        engine.setApplication(std::make_unique<RecordingApplication>(events));
        Scene* scene = Scene::create();
        RecordingNode* node = RecordingNode::create(events);
        scene->addChild(node);
        // The delay of 10 far outlasts the one step of 1/60, so the action is still running when
        // the engine ends.
        node->runAction(DelayTime::create(10));
        node->schedule([](float) {}, "tick");
        engine.getSceneManager().runWithScene(scene);
        engine.getSceneManager().mainLoop(1.0f / 60);
        ASSERT_EQ(engine.getActionManager().getNumberOfRunningActions(), 1u);
    }
    // The exact list also catches a leak: a node still retained by its timer or action would never
    // add "node gone", or add it too late.
    EXPECT_EQ(events, (std::vector<std::string> { "node exit", "node gone", "application gone" }));
}

TEST(Engine, QueuedPngWriteLandsOnDisk_WhenTheEngineEndsRightAfterOrderingIt)
{
    // The process id keeps test runs that share the temporary folder apart.
    const std::string path = ::testing::TempDir() + "engine-end-" + std::to_string(::getpid()) + ".png";
    std::filesystem::remove(path);
    const std::vector<uint32_t> pixels(4, 0xff336699u);
    {
        Engine engine;
        engine.getPngWriteQueue().write(path, 2, 2, pixels.data(), nullptr);
    }
    // file_size throws when there is no file, so a write that was never made fails here too.
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

TEST(Engine, WorkPostedFromAnotherThreadIsDropped_WhenThePosterOutlivesItsEngine)
{
    SceneManager::EngineThreadPoster post;
    int ran = 0;
    {
        Engine engine;
        post = engine.getSceneManager().getEngineThreadPoster();
        // Joining at once means the work is posted before mainLoop runs it, and that no two
        // threads touch `ran` together.
        std::thread([&] { post([&] { ++ran; }); }).join();
        engine.getSceneManager().mainLoop(1.0f / 60);
        EXPECT_EQ(ran, 1);
        // No mainLoop follows, so this work is still waiting when the engine ends.
        std::thread([&] { post([&] { ++ran; }); }).join();
    }
    std::thread([&] { post([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 1);
}
