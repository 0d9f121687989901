/*
 * Starts the game's application object in the test process and checks the launch settings, the
 * trip to the background and back, and how the logo scene is shown and left. The engine parts it
 * uses are singletons shared by the whole process, so the fixture gives them recording sound and
 * Java backends, the built assets and a fixed clock, and puts them back afterwards. Frames advance
 * when a test calls stepFrames, which makes time a matter of counting frames. What the game did is
 * then read from the scene manager, the recorders and the captured log.
 */
#include "game/app/GameApplication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SystemTime.h"
#include "engine/java/InProcessJavaBackend.h"
#include "engine/java/JavaBridge.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/WindowView.h"
#include "game/core/GameSoundManager.h"
#include "game/scenes/LogoMediator.h"
#include "tests/support/ScopedLogCapture.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using engine::PlayState;
using engine::SceneManager;

class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. The
        // engine owns the recorder from then on, so the pointer is good until TearDown replaces
        // the backend.
        auto audio = std::make_unique<engine::RecordingAudioBackend>();
        recorder = audio.get();
        engine::AudioEngine::getInstance().setBackend(std::move(audio));
        auto java = std::make_unique<engine::InProcessJavaBackend>();
        javaSide = java.get();
        engine::JavaBridge::getInstance().setBackend(std::move(java));
        GameSoundManager::refreshInstance();
        engine::fixCurrentTimeSeconds(1234567);
        previousRoot = engine::FileUtils::getInstance().getAssetRoot();
        engine::FileUtils::getInstance().setAssetRoot(GLIMMERADE_ASSET_DIR);
    }
    void TearDown() override
    {
        engine::FileUtils::getInstance().setAssetRoot(previousRoot);
        engine::fixCurrentTimeSeconds(std::nullopt);
        // The scenes end while the recording backends are still installed, so a sound or Java call
        // made on the way out still has one to go to.
        SceneManager::getInstance().end();
        SceneManager::getInstance().setWinSize({ 768, 1024 });
        GameSoundManager::refreshInstance();
        engine::AudioEngine::getInstance().setBackend(nullptr);
        engine::JavaBridge::getInstance().setBackend(nullptr);
    }

    // Runs the main loop by hand with a fixed step of 1/60 s, so 90 calls stand for 1.5 s however
    // long they really take.
    static void stepFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            SceneManager::getInstance().mainLoop(1.0f / 60);
        }
    }

    engine::RecordingAudioBackend* recorder = nullptr;
    engine::InProcessJavaBackend* javaSide = nullptr;
    // Built with the fixture, before SetUp runs, so a line logged during SetUp would come ahead of
    // the test's own in `entries`.
    ScopedLogCapture log;
    std::string previousRoot;
};

TEST_F(GameApplicationTest, AppInitEntry_WritesItsNameUnderMainAtDebugPriority)
{
    appInitEntry("glimmerade_app_init");
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.front().tag, "main");
    EXPECT_EQ(log.entries.front().text, "glimmerade_app_init");
    EXPECT_EQ(log.entries.front().priority, engine::LogPriority::Debug);
    EXPECT_NE(engine::Application::getInstance(), nullptr);
}

TEST_F(GameApplicationTest, Launch_SetsAttributesSeedsTheClockAndRunsTheLogo)
{
    GameApplication* application = appInitEntry("entry");
    application->initGLContextAttrs();
    EXPECT_EQ(
        engine::WindowView::getContextAttributes(), (engine::WindowView::ContextAttributes { 8, 8, 8, 8, 24, 8 }));
    ASSERT_TRUE(application->applicationDidFinishLaunching());

    srand48(1234567);
    const long expectedFirstDraw = lrand48();
    srand48(1234567);
    application->applicationDidFinishLaunching();
    EXPECT_EQ(lrand48(), expectedFirstDraw);

    // The literal is 1/60 as a double and EXPECT_EQ compares exactly, so an interval that had been
    // rounded to float on the way would fail.
    EXPECT_EQ(SceneManager::getInstance().getAnimationInterval(), 0.016666666666666666);
    EXPECT_FALSE(SceneManager::getInstance().isDisplayStats());
    EXPECT_EQ(SceneManager::getInstance().getWindowView()->getViewName(), "My Game");
    stepFrames(1);
    ASSERT_NE(SceneManager::getInstance().getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<LogoMediator*>(SceneManager::getInstance().getRunningScene()->getChildren().at(0)), nullptr);
}

TEST_F(GameApplicationTest, Launch_KeepsAnExistingViewAndItsName)
{
    // The view is installed before the launch, as a host with its own window would do it. The
    // launch must then neither replace it nor give it the name "My Game" that the test above
    // expects.
    engine::WindowView* view = engine::WindowView::create("Host window");
    SceneManager::getInstance().setWindowView(view);
    appInitEntry("entry")->applicationDidFinishLaunching();
    EXPECT_EQ(SceneManager::getInstance().getWindowView(), view);
    EXPECT_EQ(view->getViewName(), "Host window");
}

TEST_F(GameApplicationTest, BackgroundAndForeground_StopTheLoopAndKeepTheSoundSwitch)
{
    GameApplication* application = appInitEntry("entry");
    application->applicationDidFinishLaunching();
    GameSoundManager::getInstance()->playBgSound("game.mp3");
    // With the sound switched off, coming back must restart the frame loop but leave the music
    // paused. The second round, after resumeSound, shows that the same two calls do bring the
    // music back when the switch is on.
    GameSoundManager::getInstance()->pauseSound();

    application->applicationDidEnterBackground();
    EXPECT_FALSE(SceneManager::getInstance().isAnimating());
    application->applicationWillEnterForeground();
    EXPECT_TRUE(SceneManager::getInstance().isAnimating());
    EXPECT_EQ(recorder->getMusic().state, PlayState::Paused);

    GameSoundManager::getInstance()->resumeSound();
    application->applicationDidEnterBackground();
    application->applicationWillEnterForeground();
    EXPECT_EQ(recorder->getMusic().state, PlayState::Playing);
}

struct LogoCase {
    engine::Size window;
    float scale;
};

TEST_F(GameApplicationTest, Logo_CoversTheWindowAndLeavesAfterOneAndAHalfSeconds)
{
    // The scales fit a 640 x 960 picture that must cover the window, where the larger ratio wins:
    // 768/640 = 1.2 against 1024/960 = 1.07, and 1920/960 = 2.0 against 1080/640 = 1.69.
    const LogoCase cases[] = { { { 768, 1024 }, 1.2f }, { { 1080, 1920 }, 2.0f } };
    for (const LogoCase& sample : cases) {
        SceneManager::getInstance().end();
        SceneManager::getInstance().setWinSize(sample.window);
        engine::Scene* scene = LogoMediator::scene();
        SceneManager::getInstance().replaceScene(scene);
        // The unchecked cast relies on the logo layer being the scene's first child, which the
        // launch test confirms with a dynamic_cast.
        auto* logo = static_cast<LogoMediator*>(scene->getChildren().at(0));
        stepFrames(1);
        EXPECT_EQ(javaSide->getCalls().back().method, "hideAdmobJNI");
        ASSERT_EQ(logo->getChildrenCount(), 1u);
        EXPECT_FLOAT_EQ(logo->getChildren()[0]->getScale(), sample.scale);
        EXPECT_EQ(
            logo->getChildren()[0]->getPosition(), engine::Vec2(sample.window.width / 2, sample.window.height / 2));
        // With the frame above this makes 89, or 1.483 s, just short of 1.5 s. Two more make 91,
        // or 1.517 s. Frame 90 falls on the limit itself, where float rounding could decide either
        // way, so it is not checked.
        stepFrames(88);
        EXPECT_EQ(SceneManager::getInstance().getRunningScene(), scene) << "still the logo on frame 89";
        stepFrames(2);
        EXPECT_NE(SceneManager::getInstance().getRunningScene(), scene) << "the start screen from frame 91";
    }
}

} // namespace
