/*
 * Runs timers on a fixture node and changes the schedule at awkward moments: while a finished
 * callback is being destroyed, while one timer's callback owns another node, and from inside a
 * running callback. Each test schedules, steps frames with runFrames, then reads its counters and
 * isScheduled.
 */
#include "SceneFixture.h"
#include "engine/scene/Scheduler.h"

#include <memory>

using namespace engine;

namespace {

using SchedulerReentryTest = NodeFixture;

/// Runs a function when the last copy of the callback that holds it goes.
struct OnRelease {
    std::function<void()> run;
    ~OnRelease()
    {
        if (run) {
            run();
        }
    }
};

TEST_F(SchedulerReentryTest, FinishedCallback_ReleasesWhatItHeldAfterLeaving_WhenThatSchedulesAgain)
{
    int later = 0;
    auto guard = std::make_shared<OnRelease>();
    guard->run = [this, &later] {
        node_->scheduleOnce([&later](float) { ++later; }, 0, "scheduled while released");
        EXPECT_TRUE(node_->isScheduled("scheduled while released"));
    };
    node_->scheduleOnce([guard](float) {}, 0, "once");
    // Leaves the callback as the guard's only owner, so the guard's function runs when the
    // scheduler lets the finished timer go.
    guard.reset();

    runFrames(1);
    EXPECT_FALSE(node_->isScheduled("once"));
    EXPECT_TRUE(node_->isScheduled("scheduled while released"));
    runFrames(1);
    EXPECT_EQ(later, 1);
}

TEST_F(SchedulerReentryTest, CallbackHoldingTheLastReferenceToANode_TakesTheNodesTimersAlongWhenUnscheduled)
{
    CountedNode::alive = 0;
    RefPtr<Node> held = CountedNode::create();
    scene().addChild(held);
    int heldFires = 0;
    held->schedule([&heldFires](float) { ++heldFires; }, "held tick");
    node_->schedule([held](float) {}, "holder");
    held->removeFromParentAndCleanup(false);
    // From here only the capture in "holder" keeps the node alive, so unscheduling that timer
    // destroys the node.
    held.reset();
    runFrames(1);
    const int firesBefore = heldFires;

    node_->unschedule("holder");

    EXPECT_EQ(CountedNode::alive, 0);
    runFrames(2);
    EXPECT_EQ(heldFires, firesBefore);
}

TEST_F(SchedulerReentryTest, UnscheduleAll_FromInsideACallback_StopsTheTimersAfterIt)
{
    int laterFires = 0;
    node_->schedule([](float) { Scheduler::getInstance().unscheduleAll(); }, "first");
    node_->schedule([&laterFires](float) { ++laterFires; }, "second");

    runFrames(2);

    // Zero, not one: the timer is dropped within the same frame.
    EXPECT_EQ(laterFires, 0);
    EXPECT_FALSE(node_->isScheduled("first"));
}

} // namespace
