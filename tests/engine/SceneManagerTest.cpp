/*
 * Drives the global scene manager one frame at a time and checks what happens in which frame and
 * in which order. Within a frame, a waiting scene replacement comes first, and input, posted work,
 * actions, timers and rendering follow in that order. Scenes and nodes write their steps to a
 * shared list of strings, which the tests compare with the expected sequence. The last group
 * replaces or ends scenes from inside their own enter and exit steps.
 */
#include "SceneFixture.h"
#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

using namespace engine;

namespace {

// A scene that logs its enter and exit steps and can run a hook in each, so a test can call the
// manager in the middle of a replacement.
class RecordingScene : public Scene {
public:
    static RecordingScene* create(const std::string& name, std::vector<std::string>& events)
    {
        auto* scene = new RecordingScene(events);
        scene->setName(name);
        return autoreleaseIfInitialised(scene, scene->init());
    }
    void onEnter() override
    {
        // Logged before the base call, which enters the children, so a scene's line stands ahead
        // of its children's.
        events_.push_back(getName() + " enter");
        Scene::onEnter();
        // The hook is moved out of the member before it runs. It therefore runs once even if the
        // scene enters again, and the local copy stays alive if the hook causes the scene to be
        // destroyed.
        if (const auto hook = std::exchange(onEnterHook, nullptr)) {
            hook();
        }
    }
    void onExit() override
    {
        events_.push_back(getName() + " exit");
        Scene::onExit();
        if (const auto hook = std::exchange(onExitHook, nullptr)) {
            hook();
        }
    }

    /// Run once, after the step.
    std::function<void()> onEnterHook;
    std::function<void()> onExitHook;

private:
    explicit RecordingScene(std::vector<std::string>& events)
        : events_(events)
    {
    }
    // Held by reference, so the list has to outlive the scene, whose exit step still writes to it.
    std::vector<std::string>& events_;
};

} // namespace

// The list is a member because a test's own locals are gone before TearDown ends the scene that is
// still running.
class SceneManagerTest : public SceneFixture {
protected:
    /// Outlives the scenes that write to it: the fixture ends them first.
    std::vector<std::string> events_;
};

TEST_F(SceneManagerTest, ReplaceScene_AppliesAtTheStartOfTheNextFrame_OldLeavesFirst)
{
    std::vector<std::string>& events = events_;
    RecordingScene* first = RecordingScene::create("first", events);
    first->addChild(CountedNode::create("first child", &events));
    manager().replaceScene(first);
    EXPECT_NE(manager().getRunningScene(), first);
    runFrames(1);
    EXPECT_EQ(manager().getRunningScene(), first);

    int oldTimerFires = 0;
    first->schedule([&](float) { ++oldTimerFires; }, "tick");
    RecordingScene* second = RecordingScene::create("second", events);
    second->addChild(CountedNode::create("second child", &events));
    // Drops the lines from the first scene's entry, leaving only those of the second replacement.
    events.clear();
    manager().replaceScene(second);
    EXPECT_EQ(manager().getRunningScene(), first);
    EXPECT_TRUE(events.empty());
    runFrames(1);
    EXPECT_EQ(manager().getRunningScene(), second);
    EXPECT_EQ(
        events, (std::vector<std::string> { "first exit", "first child exit", "second enter", "second child enter" }));
    // The timer was set before the frame that replaced the scene. It never fired because the old
    // scene left before that frame reached its timers.
    EXPECT_EQ(oldTimerFires, 0);
}

TEST_F(SceneManagerTest, Frame_RunsInputThenPostedWorkThenActionsThenTimersThenRendering)
{
    // The steps are set up in a different order from the one expected, with the touch queued last
    // though it runs first. The result thus shows the frame's order and not that of the calls.
    std::vector<std::string> order;
    Node* node = Node::create();
    scene().addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        order.push_back("input");
        return false;
    };
    manager().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    node->runAction(CallFunc::create([&] { order.push_back("action"); }));
    // A delay of 0 makes the timer due in the very next frame, together with the other steps.
    node->scheduleOnce([&](float) { order.push_back("timer"); }, 0, "once");
    manager().setFrameRenderer([&](Scene&) { order.push_back("render"); });
    manager().postToEngineThread([&] { order.push_back("posted"); });
    manager().getEventDispatcher().queueTouch(TouchPhase::Began, 1, { 1, 1 });
    EXPECT_TRUE(order.empty());
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string> { "input", "posted", "action", "timer", "render" }));
}

TEST_F(SceneManagerTest, FadeStartedByATouch_HasLeftItsStartValueBeforeTheNextTouch)
{
    Node* node = Node::create();
    scene().addChild(node);
    std::vector<int> opacityAtTouch;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        opacityAtTouch.push_back(node->getOpacity());
        // Only the first touch starts a fade; the second finds it running and just records the
        // opacity.
        if (node->getNumberOfRunningActions() == 0) {
            node->runAction(FadeOut::create(1));
        }
        return false;
    };
    manager().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    manager().getEventDispatcher().queueTouch(TouchPhase::Began, 1, { 1, 1 });
    runFrames(1);
    manager().getEventDispatcher().queueTouch(TouchPhase::Began, 2, { 1, 1 });
    runFrames(1);
    ASSERT_EQ(opacityAtTouch.size(), 2u);
    EXPECT_EQ(opacityAtTouch[0], 255);
    // The first touch starts the fade during input, and the actions of that same frame already
    // move it by 1/60 of its length. The second touch reads the opacity before its own frame's
    // actions.
    EXPECT_LT(opacityAtTouch[1], 255);
}

TEST_F(SceneManagerTest, OrderForNextFrame_RunsAfterRenderingTheNextFrame)
{
    std::vector<std::string> order;
    int frame = 0;
    manager().setFrameRenderer([&](Scene&) { order.push_back("render " + std::to_string(frame)); });
    Node* node = Node::create();
    scene().addChild(node);
    // The action runs in frame 1 before rendering, yet its order waits until frame 2 has been
    // rendered. Frame 3 shows that the order runs only once.
    node->runAction(CallFunc::create(
        [&] { manager().orderForNextFrame([&] { order.push_back("order " + std::to_string(frame)); }); }));
    // Counts with the outer variable, because the callbacks hold it by reference and put its
    // current value in their text.
    for (frame = 1; frame <= 3; ++frame) {
        runFrames(1);
    }
    EXPECT_EQ(order, (std::vector<std::string> { "render 1", "render 2", "order 2", "render 3" }));
}

TEST_F(SceneManagerTest, WorkPostedFromAnotherThread_RunsOnTheEngineThreadAtTheNextFrame)
{
    std::vector<std::thread::id> ranOn;
    std::thread poster([&] {
        for (int item = 0; item < 3; ++item) {
            manager().postToEngineThread([&] { ranOn.push_back(std::this_thread::get_id()); });
        }
    });
    // Joining first means all three items are queued before the frame runs, and the list is
    // touched by one thread only.
    poster.join();
    EXPECT_TRUE(ranOn.empty());
    runFrames(1);
    // The test's thread calls mainLoop, so it is the engine thread, and its id is expected three
    // times.
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    // Another frame must not run the same items again.
    runFrames(1);
    EXPECT_EQ(ranOn.size(), 3u);
}

TEST_F(SceneManagerTest, StoppedLoop_AdvancesNothingButStillRunsPostedWork)
{
    Node* node = Node::create();
    scene().addChild(node);
    node->runAction(MoveBy::create(1, { 60, 0 }));
    bool posted = false;
    manager().stopAnimation();
    manager().postToEngineThread([&] { posted = true; });
    const uint64_t framesBefore = manager().getTotalFrames();
    // Ten running frames would have moved the node by 10; stopped ones leave its position and the
    // frame count alone.
    runFrames(10);
    EXPECT_TRUE(posted);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(manager().getTotalFrames(), framesBefore);
    manager().startAnimation();
    runFrames(1);
    // One frame moves it 60 * 1/60 = 1. The stopped frames are not made up for, or it would be at
    // 11.
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4f);
}

TEST_F(SceneManagerTest, End_ForgetsTheSceneAndEverythingPending)
{
    // The counter is shared by all tests in the process, so it starts from zero here.
    CountedNode::alive = 0;
    Node* node = CountedNode::create();
    scene().addChild(node);
    node->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    node->schedule([](float) {}, "tick");
    manager().replaceScene(Scene::create());
    // Gives up the fixture's reference, which would otherwise keep the scene and its child alive
    // after the end.
    scene_.reset();
    // The node is destroyed here, so its pointer must not be used from this point on.
    manager().end();
    EXPECT_EQ(manager().getRunningScene(), nullptr);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(ActionManager::getInstance().getNumberOfRunningActions(), 0u);
    // A replacement was still waiting when the manager ended; a further frame must not bring it
    // in.
    runFrames(1);
    EXPECT_EQ(manager().getRunningScene(), nullptr);
}

namespace {

// One way of interfering with a replacement, and what should be left two frames later. The name
// "none" stands for no running scene.
struct ReplacementCase {
    const char* name;
    /// Given the leaving scene, the entering one and a third: what their steps do.
    std::function<void(RecordingScene& leaving, RecordingScene& entering, RecordingScene& third)> hooks;
    const char* runningAfterTwoFrames;
    bool enteringEnters;
};

std::ostream& operator<<(std::ostream& out, const ReplacementCase& test) { return out << test.name; }

// Uses the parameter interface alone, because the fixture already derives from the test class and
// TestWithParam would add a second copy of that base.
class SceneReplacementTest : public SceneManagerTest, public ::testing::WithParamInterface<ReplacementCase> { };

TEST_P(SceneReplacementTest, Replacement_FinishesSafely_WhenTheScenesStepsReplaceOrEndAgain)
{
    RefPtr<RecordingScene> leaving = RecordingScene::create("leaving", events_);
    manager().replaceScene(leaving);
    runFrames(1);
    auto* entering = RecordingScene::create("entering", events_);
    auto* third = RecordingScene::create("third", events_);
    // Keeps the third scene alive across the frames, since a hook may use it later and in some
    // cases it never becomes the running one.
    RefPtr<RecordingScene> keptThird = third;
    GetParam().hooks(*leaving, *entering, *third);
    manager().replaceScene(entering);
    // From here on the test no longer holds the leaving scene, so the manager has to bring it
    // through its own exit step.
    leaving.reset();
    runFrames(1);

    // A replacement ordered from inside a step is applied only in the frame after it, hence the
    // second frame.
    runFrames(1);

    const Scene* running = manager().getRunningScene();
    EXPECT_EQ(running ? running->getName() : "none", GetParam().runningAfterTwoFrames);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "entering enter"), GetParam().enteringEnters ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, SceneReplacementTest,
    ::testing::Values(ReplacementCase { "LeavingSceneEndsTheLoop",
                          [](RecordingScene& leaving, RecordingScene&, RecordingScene&) {
                              // The end comes while the entering scene is still waiting its turn,
                              // so that scene must never enter.
                              leaving.onExitHook = [] { SceneManager::getInstance().end(); };
                          },
                          "none", false },
        ReplacementCase { "EnteringSceneEndsTheLoop",
            [](RecordingScene&, RecordingScene& entering, RecordingScene&) {
                // The entry is logged before the hook runs, so it counts as entered although no
                // scene is left running.
                entering.onEnterHook = [] { SceneManager::getInstance().end(); };
            },
            "none", true },
        ReplacementCase { "LeavingSceneReplacesAgain",
            [](RecordingScene& leaving, RecordingScene&, RecordingScene& third) {
                // The replacement under way is still completed: the entering scene enters once,
                // and the third takes over from it afterwards. The capture refers to the scene
                // itself, so it stays usable after the setup function returns.
                leaving.onExitHook = [&third] { SceneManager::getInstance().replaceScene(&third); };
            },
            "third", true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
