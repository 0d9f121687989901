/*
 * Checks on which frame a node's timers fire, how often and with what time step. Time moves only
 * through runFrames and framesUntil, so delays turn into exact frame numbers: 0.2 s at 60 frames a
 * second is frame 12. The later tests change the timers from inside callbacks or take the node out
 * of the running scene, and check which frame counts first for a new timer. Nodes are ticked only
 * while they belong to the running scene, which the fixture's node does from the start.
 */
#include "SceneFixture.h"
#include "engine/actions/Actions.h"

#include <vector>

using namespace engine;

class SchedulerTest : public NodeFixture { };

// One frame rate and delay, with the frame, counted from 1, on which the timer has to fire.
struct DelayCase {
    float fps;
    float delay;
    int frame;
};

// GoogleTest finds this overload by its name and argument type, and uses it to show the parameter
// in test output in place of raw bytes.
void PrintTo(const DelayCase& test, std::ostream* out) { *out << test.fps << "fps " << test.delay << "s"; }

class SchedulerDelayTest : public SchedulerTest, public ::testing::WithParamInterface<DelayCase> { };

TEST_P(SchedulerDelayTest, ScheduleOnce_FiresOnTheFrameItsDelayLandsOn)
{
    const DelayCase& test = GetParam();
    int fires = 0;
    node_->scheduleOnce([&](float) { ++fires; }, test.delay, "once");
    EXPECT_EQ(framesUntil([&] { return fires > 0; }, 1000, 1.0f / test.fps), test.frame);
    // A hundred frames more would expose a timer that repeats.
    runFrames(100, 1.0f / test.fps);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(node_->isScheduled("once"));
}

// 1/50 as a float is a little short of 0.02, so ten of them fall short of 0.2: the epsilon has to catch it.
INSTANTIATE_TEST_SUITE_P(FrameRates, SchedulerDelayTest,
    ::testing::Values(DelayCase { 60, 0.2f, 12 }, DelayCase { 50, 0.2f, 10 }, DelayCase { 30, 0.5f, 15 },
        DelayCase { 60, 1.5f, 90 }, DelayCase { 60, 0.05f, 3 }));

// The delay of 0.3 s ends on frame 18, and each 0.1 s interval adds 6 frames: 18, 24, 30. A repeat
// count of 2 means three calls, and running on to frame 60 would reveal a fourth at 36.
TEST_F(SchedulerTest, Interval_FiresAfterTheDelayThenEveryIntervalRepeatPlusOneTimes)
{
    std::vector<int> frames;
    std::vector<float> intervals;
    int frame = 0;
    node_->schedule(
        [&](float dt) {
            frames.push_back(frame);
            intervals.push_back(dt);
        },
        0.1f, 2, 0.3f, "pulse");
    for (frame = 1; frame <= 60; ++frame) {
        runFrames(1);
    }
    EXPECT_EQ(frames, (std::vector<int> { 18, 24, 30 }));
    ASSERT_EQ(intervals.size(), 3u);
    // The callback gets the time since it was armed or last fired, so the first value is the delay
    // and not the interval.
    EXPECT_NEAR(intervals[0], 0.3f, 1e-5f);
    EXPECT_NEAR(intervals[1], 0.1f, 1e-5f);
    EXPECT_FALSE(node_->isScheduled("pulse"));
}

TEST_F(SchedulerTest, ZeroInterval_FiresEveryFrameWithTheFramesDt)
{
    std::vector<float> dts;
    node_->schedule([&](float dt) { dts.push_back(dt); }, "tick");
    runFrames(2, 0.02f);
    runFrames(1, 0.05f);
    // Compared exactly, since the frame's step has to arrive unchanged.
    EXPECT_EQ(dts, (std::vector<float> { 0.02f, 0.02f, 0.05f }));
}

TEST_F(SchedulerTest, LongFrame_FiresAShortIntervalOncePerIntervalPassed)
{
    int fires = 0;
    node_->schedule([&](float) { ++fires; }, 0.05f, "paint");
    // 0.175 s holds three whole intervals of 0.05 s and leaves 0.025 s. The remainder is kept, so
    // another 0.025 s completes the fourth.
    runFrames(1, 0.175f);
    EXPECT_EQ(fires, 3);
    runFrames(1, 0.025f);
    EXPECT_EQ(fires, 4);
}

TEST_F(SchedulerTest, Unschedule_FromInsideItsOwnCallbackAndAnother)
{
    int own = 0;
    int other = 0;
    // Scheduled before "other" and so called before it in each frame, which the expected count of
    // 2 depends on.
    node_->schedule(
        [&](float) {
            if (++own == 3) {
                node_->unschedule("own");
                node_->unschedule("other");
            }
        },
        "own");
    node_->schedule([&](float) { ++other; }, "other");
    runFrames(10);
    EXPECT_EQ(own, 3);
    // Unscheduled while the third frame was running, before its turn came.
    EXPECT_EQ(other, 2);
    EXPECT_FALSE(node_->isScheduled("own"));
}

TEST_F(SchedulerTest, Reschedule_FromInsideItsCallbackStartsAfresh)
{
    std::vector<int> frames;
    int frame = 0;
    // A named std::function, so that the callback can pass itself on. It reuses the key of the
    // timer that is just firing, and each new delay counts 6 frames from there.
    std::function<void(float)> fire = [&](float) {
        frames.push_back(frame);
        if (frames.size() < 3) {
            node_->scheduleOnce(fire, 0.1f, "again");
        }
    };
    node_->scheduleOnce(fire, 0.1f, "again");
    for (frame = 1; frame <= 40; ++frame) {
        runFrames(1);
    }
    EXPECT_EQ(frames, (std::vector<int> { 6, 12, 18 }));
}

TEST_F(SchedulerTest, NodeNotRunning_DoesNotAdvanceItsTimers)
{
    // Held by a RefPtr because no parent keeps this node alive yet.
    RefPtr<Node> outside = Node::create();
    int fires = 0;
    outside->scheduleOnce([&](float) { ++fires; }, 0.2f, "later");
    runFrames(30);
    EXPECT_EQ(fires, 0);
    EXPECT_TRUE(outside->isScheduled("later"));

    scene().addChild(outside);
    // The half second spent outside the scene does not count: the full 12 frames are still to
    // come.
    EXPECT_EQ(framesUntil([&] { return fires > 0; }, 100), 12);

    node_->schedule([&](float) { ++fires; }, "tick");
    runFrames(1);
    // Removal drops the parent's reference; this one keeps the node alive, so its timer is silent
    // because the node is not running and not because it is gone.
    RefPtr<Node> kept = node_;
    node_->removeFromParentAndCleanup(false);
    runFrames(5);
    // One call from "later" and one from the single frame "tick" had before the removal.
    EXPECT_EQ(fires, 2);
}

TEST_F(SchedulerTest, ScheduledDuringTheUpdate_StartsWithTheNextFrame)
{
    int outer = 0;
    int inner = 0;
    node_->schedule(
        [&](float) {
            if (++outer == 1) {
                node_->schedule([&](float) { ++inner; }, "inner");
            }
        },
        "outer");
    // The new timer is added while the timers are being updated, and must not be called in that
    // same pass.
    runFrames(1);
    EXPECT_EQ(inner, 0);
    runFrames(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(SchedulerTest, ScheduledByAnActionCallback_StartsWithTheNextFrame)
{
    int fired = 0;
    int frame = 0;
    // Actions are updated before timers, so the new timer exists when frame 1 reaches them.
    // Counting that frame would make it fire on 12.
    node_->runAction(CallFunc::create([&] { node_->scheduleOnce([&](float) { fired = frame; }, 0.2f, "late"); }));
    for (frame = 1; frame <= 30; ++frame) {
        runFrames(1);
    }
    // Armed during frame 1's action update, so 0.2 s of frames after that one.
    EXPECT_EQ(fired, 13);
}

TEST_F(SchedulerTest, ScheduledBeforeTheFrame_IsAdvancedByIt)
{
    int frame = 0;
    int fired = 0;
    Node* touched = Node::create();
    scene().addChild(touched);
    for (frame = 1; frame <= 30; ++frame) {
        if (frame == 5) {
            // Armed between frames, so frame 5 is the first of its 12 and it fires on 5 + 11 = 16.
            touched->scheduleOnce([&](float) { fired = frame; }, 0.2f, "hold");
        }
        runFrames(1);
    }
    EXPECT_EQ(fired, 16);
}

TEST_F(SchedulerTest, CallbackRemovingItsOwnNode_CanStillUseItUntilItReturns)
{
    CountedNode::alive = 0;
    CountedNode* doomed = CountedNode::create("doomed");
    scene().addChild(doomed);
    std::string nameAfterRemoval;
    doomed->scheduleOnce(
        [&, doomed](float) {
            // The scene held the node, so after this call it survives only through what the engine
            // keeps during the callback. The count of 0 below shows that this hold is released
            // too.
            doomed->removeFromParent();
            nameAfterRemoval = doomed->getName();
        },
        0.1f, "leave");
    runFrames(6);
    EXPECT_EQ(nameAfterRemoval, "doomed");
    EXPECT_EQ(CountedNode::alive, 0);
}
