#include "SceneFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scenefile/Timeline.h"

#include <functional>
#include <utility>

using namespace engine;

namespace {

/// Runs a hook when stopped and then finishes its own stop, so a hook that frees the action shows as a use after
/// free under the sanitizers.
class HookedAction : public Action {
public:
    using Hook = std::function<void()>;
    static HookedAction* create(Hook onStop, int& stops)
    {
        return autoreleased(new HookedAction(std::move(onStop), stops));
    }

    void stop() override
    {
        if (const Hook hook = std::exchange(onStop_, nullptr)) {
            hook();
        }
        Action::stop();
        ++stops_;
    }
    bool isDone() const override { return false; }
    void step(float) override { }
    void update(float) override { }
    HookedAction* clone() const override { return create(onStop_, stops_); }

private:
    HookedAction(Hook onStop, int& stops)
        : onStop_(std::move(onStop))
        , stops_(stops)
    {
    }

    Hook onStop_;
    int& stops_;
};

/// An owner node running a hooked action between two plain actions, and a busy node (actions of its own) that nothing
/// but the fixture holds.
class ActionReentryTest : public NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        busy_ = CountedNode::create("busy");
        busy_->runAction(DelayTime::create(10));
        busy_->runAction(RepeatForever::create(MoveBy::create(1, { 1, 0 })));
    }
    void TearDown() override
    {
        busy_.reset();
        NodeFixture::TearDown();
        EXPECT_EQ(CountedNode::alive, 0);
    }

    void runOnOwner(std::function<void()> hook)
    {
        node_->runAction(DelayTime::create(10));
        node_->runAction(HookedAction::create(std::move(hook), stops_));
        node_->runAction(DelayTime::create(10));
        // Only the action manager holds the actions from here on.
        runFrames(1);
    }

    RefPtr<Node> busy_;
    int stops_ = 0;
};

struct ReentryCase {
    const char* name;
    /// What the hook does, in the fixture.
    std::function<void(ActionReentryTest&, Node& owner, RefPtr<Node>& busy)> hook;
    size_t busyActionsAfter;
};

std::ostream& operator<<(std::ostream& out, const ReentryCase& test) { return out << test.name; }

class ActionStopReentryTest : public ActionReentryTest, public ::testing::WithParamInterface<ReentryCase> { };

TEST_P(ActionStopReentryTest, StopAllActions_FinishesEveryStop_WhenAStopReentersTheManager)
{
    runOnOwner([this] { GetParam().hook(*this, *node_, busy_); });

    node_->stopAllActions();

    EXPECT_EQ(stops_, 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    if (busy_) {
        EXPECT_EQ(busy_->getNumberOfRunningActions(), GetParam().busyActionsAfter);
    } else {
        EXPECT_EQ(CountedNode::alive, 0) << "the released node is gone";
    }
    runFrames(2);
    EXPECT_EQ(stops_, 1);
}

INSTANTIATE_TEST_SUITE_P(Hooks, ActionStopReentryTest,
    ::testing::Values(ReentryCase { "ReleasesTheLastHoldOnANodeWithActions",
                          [](ActionReentryTest&, Node&, RefPtr<Node>& busy) { busy.reset(); }, 0 },
        ReentryCase {
            "StopsItsTargetAgain", [](ActionReentryTest&, Node& owner, RefPtr<Node>&) { owner.stopAllActions(); }, 2 },
        ReentryCase { "StopsEveryAction",
            [](ActionReentryTest&, Node&, RefPtr<Node>&) { ActionManager::getInstance().removeAllActions(); }, 0 },
        ReentryCase { "StartsManyActionsElsewhere",
            [](ActionReentryTest&, Node&, RefPtr<Node>& busy) {
                for (int i = 0; i < 64; ++i) {
                    busy->runAction(DelayTime::create(10));
                }
            },
            66 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionReentryTest, TreeTornDownUnstopped_WhenItsTimelineHoldsTheLastReferenceToATrackNodeWithActions)
{
    // The start screen left before it ever ran: the title's timeline holds the nodes it animates, and those run
    // actions of their own.
    RefPtr<Node> title = CountedNode::create("title");
    Node* eyes = CountedNode::create("eyes");
    title->addChild(eyes);
    eyes->runAction(RepeatForever::create(Sequence::create(Hide::create(), DelayTime::create(1), Show::create())));
    title->runAction(
        Timeline::create(30, 10, { TimelineTrack { "eyes", TimelineProperty::Visible, { { 0, 1 } } } }, {}));
    runFrames(1);
    eyes->removeFromParentAndCleanup(false);
    ASSERT_EQ(CountedNode::alive, 3);

    title.reset();

    EXPECT_EQ(CountedNode::alive, 1) << "only the fixture's busy node is left";
    EXPECT_EQ(ActionManager::getInstance().getNumberOfRunningActions(), 2u);
    runFrames(2);
}

} // namespace

TEST_F(ActionReentryTest, CleanupOfATree_SurvivesAChildsStopRemovingItsSiblings)
{
    // A child's stop takes its two siblings out of the tree (the last hold on them) while the parent walks its
    // children to clean them up.
    Node* parent = Node::create();
    node_->addChild(parent);
    Node* first = CountedNode::create("first");
    parent->addChild(first);
    for (const char* name : { "second", "third" }) {
        Node* sibling = CountedNode::create(name);
        sibling->runAction(DelayTime::create(10));
        parent->addChild(sibling);
    }
    first->runAction(HookedAction::create(
        [parent] {
            parent->removeChildByName("second", true);
            parent->removeChildByName("third", true);
        },
        stops_));
    runFrames(1);

    parent->removeFromParentAndCleanup(true);

    EXPECT_EQ(stops_, 1);
    runFrames(1);
    EXPECT_EQ(CountedNode::alive, 1) << "only the fixture's busy node is left";
}
