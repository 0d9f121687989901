/*
 * Follows who holds a reference-counted object at each moment: the autorelease pool, a parent
 * node, a RefPtr or the action manager. Factories leave a new object in the pool with a count of
 * one, further holders add to it, and a drain, asked for directly or reached through runFrames,
 * takes the pool's share away. Tests read exact counts while an object lives and a static count of
 * living instances once it may be gone. That static count is shared by the whole process, so tests
 * that use it set it to zero first.
 */
#include "SceneFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"

using namespace engine;

using RefTest = SceneFixture;

TEST_F(RefTest, FactoryObject_IsHeldByPoolThenParent)
{
    CountedNode::alive = 0;
    CountedNode* node = CountedNode::create();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(node));
    EXPECT_EQ(node->getReferenceCount(), 1u);

    scene().addChild(node);
    EXPECT_EQ(node->getReferenceCount(), 2u);

    // The drain takes the pool's share, so the count goes from 2 to 1 and the parent alone keeps
    // the node.
    AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(AutoreleasePool::getInstance().contains(node));
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_EQ(CountedNode::alive, 1);

    // This drops the last reference and deletes the node at once; after it the pointer dangles and
    // the static counter is all that may be read.
    node->removeFromParent();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(RefTest, UnclaimedFactoryObject_IsFreedAtTheEndOfTheFrame)
{
    CountedNode::alive = 0;
    CountedNode::create();
    EXPECT_EQ(CountedNode::alive, 1);
    runFrames(1);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(RefTest, RefPtr_KeepsARemovedNodeAlive)
{
    CountedNode::alive = 0;
    RefPtr<Node> kept;
    {
        CountedNode* node = CountedNode::create();
        scene().addChild(node);
        runFrames(1);
        kept = node;
        // The frame has drained the pool, so the two references are the parent's and that of kept.
        EXPECT_EQ(node->getReferenceCount(), 2u);
        node->removeFromParent();
    }
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // A move hands the reference over without touching the count: kept becomes empty and the node
    // stays at 1.
    RefPtr<Node> moved = std::move(kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(moved->getReferenceCount(), 1u);
    moved.reset();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(RefTest, DestroyedParent_ReleasesItsWholeSubtree)
{
    CountedNode::alive = 0;
    {
        RefPtr<Node> parent = CountedNode::create();
        Node* child = CountedNode::create();
        parent->addChild(child);
        child->addChild(CountedNode::create());
        // From here the chain is the sole owner: the RefPtr holds the parent, the parent the
        // child, the child the grandchild. Closing the scope lets go of the first and the rest
        // follow.
        AutoreleasePool::getInstance().drain();
        EXPECT_EQ(CountedNode::alive, 3);
    }
    EXPECT_EQ(CountedNode::alive, 0);
}

namespace {

// Does nothing over its duration but count its living instances. The constructor is private, so
// instances come from create and start out in the pool; a clone goes the same way and is counted
// too.
class CountedAction : public ActionInterval {
public:
    static inline int alive = 0;
    static CountedAction* create(float duration) { return autoreleased(new CountedAction(duration)); }
    void update(float) override { }
    CountedAction* clone() const override { return create(duration_); }

private:
    explicit CountedAction(float duration)
        : ActionInterval(duration)
    {
        ++alive;
    }
    ~CountedAction() override { --alive; }
};

} // namespace

TEST_F(RefTest, RunningAction_IsHeldByTheActionManagerUntilItEnds)
{
    CountedAction::alive = 0;
    Node* node = Node::create();
    scene().addChild(node);
    CountedAction* action = CountedAction::create(0.1f);
    EXPECT_EQ(action->getReferenceCount(), 1u);
    node->runAction(action);
    EXPECT_EQ(action->getReferenceCount(), 2u);

    // One frame drains the pool, 2 - 1 = 1, while the action is still running and the manager
    // keeps it.
    runFrames(1);
    EXPECT_EQ(action->getReferenceCount(), 1u);
    runFrames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(CountedAction::alive, 0);
}

TEST_F(RefTest, SequenceChildren_AreReleasedWithTheSequence)
{
    CountedAction::alive = 0;
    Node* node = Node::create();
    scene().addChild(node);
    // The closing nullptr ends the argument list.
    node->runAction(Sequence::create(CountedAction::create(0.1f), CountedAction::create(0.1f), nullptr));
    runFrames(1);
    EXPECT_EQ(CountedAction::alive, 2);
    node->removeFromParent();
    runFrames(1);
    EXPECT_EQ(CountedAction::alive, 0);
}

TEST_F(RefTest, LiveCount_FollowsObjectsMadeAndDeleted)
{
    // Other counted objects, such as the fixture's scene, are alive already, so the test compares
    // with a starting count instead of zero.
    const long before = Ref::getLiveCount();
    Node* node = Node::create();
    node->addChild(Node::create());
    EXPECT_EQ(Ref::getLiveCount(), before + 2);
    runFrames(1);
    EXPECT_EQ(Ref::getLiveCount(), before);
}

namespace {

/// When it dies, makes a node, asks for a drain (as a teardown that ends the frame loop does) and then keeps the node.
class DrainingOnDeath : public Ref {
public:
    explicit DrainingOnDeath(RefPtr<Node>& keeper)
        : keeper_(keeper)
    {
    }

protected:
    ~DrainingOnDeath() override
    {
        // The new node belongs to the pool alone while the outer drain is still running. If the
        // drain asked for next released it, the line after that would store a dangling pointer.
        Node* made = CountedNode::create();
        AutoreleasePool::getInstance().drain();
        keeper_ = made;
    }

private:
    RefPtr<Node>& keeper_;
};

} // namespace

TEST_F(RefTest, DrainAskedForDuringADrain_LeavesWhatWasAutoreleasedMeanwhileForTheNextDrain)
{
    CountedNode::alive = 0;
    RefPtr<Node> kept;
    (new DrainingOnDeath(kept))->autorelease();

    AutoreleasePool::getInstance().drain();

    ASSERT_TRUE(kept);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(kept.get()));
    // The second drain is an ordinary one: it takes the pool's share and leaves the count at 1,
    // held by kept.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(CountedNode::alive, 0);
}
