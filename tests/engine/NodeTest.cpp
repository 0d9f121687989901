/*
 * Checks the scene tree: coordinate conversion, child order and lookup, cascading opacity and
 * colour, and what happens to running nodes when they leave and return. Expected coordinates are
 * worked out by hand from position, anchor, rotation and scale. Tests on removal hold the node in
 * a RefPtr, because leaving the tree gives up the parent's hold on it, and they advance time only
 * through runFrames.
 */
#include "SceneFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"

using namespace engine;

using NodeTest = SceneFixture;

namespace {

// Rotation goes through floating-point sines and cosines, so exact equality would be too strict.
void expectNear(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Keeps the order of getChildren, which is the order under test.
std::vector<std::string> childNames(const Node& parent)
{
    std::vector<std::string> names;
    for (const Node* child : parent.getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

} // namespace

TEST_F(NodeTest, Conversion_RotatesClockwiseAndScalesAboutAnOffCentreAnchor)
{
    Node* node = Node::create();
    node->setContentSize({ 100, 50 });
    node->setAnchorPoint({ 0.25f, 0.5f });
    node->setPosition(200, 300);
    node->setRotation(90);
    node->setScale(2, 3);
    scene().addChild(node);

    // Anchor (0.25, 0.5) of a 100 x 50 node is its point (25, 25), which lands on the position
    // whatever the rotation and scale.
    expectNear(node->convertToWorldSpace({ 25, 25 }), { 200, 300 });
    // Node x runs down the screen after a clockwise quarter turn, node y to the right.
    expectNear(node->convertToWorldSpace({ 75, 25 }), { 200, 200 });
    // 10 above the anchor, tripled by the y scale, ends 30 to the right.
    expectNear(node->convertToWorldSpace({ 25, 35 }), { 230, 300 });
    expectNear(node->convertToNodeSpace({ 230, 200 }), { 75, 35 });
    // The AR variants measure from the anchor: (75, 35) less (25, 25) is (50, 10).
    expectNear(node->convertToNodeSpaceAR({ 230, 200 }), { 50, 10 });
    expectNear(node->convertToWorldSpaceAR({ 0, 0 }), { 200, 300 });

    // The quarter turn swaps the sides: the height, 50 x 3 = 150, spans x evenly about 200, and
    // the width, 100 x 2 = 200, spans y with 50 above the anchor and 150 below it.
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 125, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 275, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 150, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), 350, 1e-3f);
}

TEST_F(NodeTest, Conversion_ComposesNestedParents)
{
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(180);
    Node* leaf = Node::create();
    leaf->setContentSize({ 10, 10 });
    leaf->setAnchorPoint({ 0.5f, 0.5f });
    leaf->setPosition(5, 5);
    scene().addChild(outer);
    outer->addChild(inner);
    inner->addChild(leaf);

    // Leaf's anchor sits at inner (5, 5), which the half turn puts at outer (5, -5), doubled from (100, 100).
    expectNear(leaf->convertToWorldSpaceAR({ 0, 0 }), { 110, 90 });
    // The corner lies (5, 5) past the anchor. The half turn and the doubling make that (-10, -10)
    // from (110, 90).
    expectNear(leaf->convertToWorldSpace({ 10, 10 }), { 100, 80 });
    expectNear(leaf->convertToNodeSpace({ 100, 80 }), { 10, 10 });
}

TEST_F(NodeTest, Layer_PlacesItsOriginAtItsPositionButTurnsAboutItsCentre)
{
    Layer* layer = Layer::create();
    layer->setPosition(30, 40);
    scene().addChild(layer);
    const Size size = layer->getContentSize();
    EXPECT_EQ(size, manager().getWinSize());
    expectNear(layer->convertToWorldSpace({ 0, 0 }), { 30, 40 });

    layer->setRotation(180);
    // A half turn about the centre carries the origin corner to where the opposite corner was.
    expectNear(layer->convertToWorldSpace({ 0, 0 }), { 30 + size.width, 40 + size.height });

    // The contrast: a plain node with a centre anchor puts its centre, not its origin, at the
    // position. It has no parent, so its own transform is the whole conversion.
    Node* plain = Node::create();
    plain->setContentSize(size);
    plain->setAnchorPoint({ 0.5f, 0.5f });
    plain->setPosition(30, 40);
    expectNear(plain->convertToWorldSpace({ 0, 0 }), { 30 - size.width / 2, 40 - size.height / 2 });
}

TEST_F(NodeTest, Children_KeepZOrderThenOrderOfArrival)
{
    const std::pair<const char*, int> added[] = { { "a", 0 }, { "b", -1 }, { "c", 1 }, { "d", 0 }, { "e", -1 } };
    for (const auto& [name, z] : added) {
        Node* child = Node::create();
        scene().addChild(child, z, name);
    }
    EXPECT_EQ(childNames(scene()), (std::vector<std::string> { "b", "e", "a", "d", "c" }));

    // Setting the same z again counts as a new arrival.
    scene().getChildByName("a")->setLocalZOrder(0);
    // Only "a" moves, behind its equal "d"; the other nodes keep their places.
    EXPECT_EQ(childNames(scene()), (std::vector<std::string> { "b", "e", "d", "a", "c" }));
    scene().getChildByName("c")->setLocalZOrder(-5);
    EXPECT_EQ(childNames(scene()), (std::vector<std::string> { "c", "b", "e", "d", "a" }));
}

TEST_F(NodeTest, Lookup_FindsTheFirstChildByTagOrName)
{
    Node* first = Node::create();
    Node* second = Node::create();
    scene().addChild(first, 0, 7);
    scene().addChild(second, 0, 7);
    second->setName("twin");
    // Both children carry tag 7, and the earlier one wins.
    EXPECT_EQ(scene().getChildByTag(7), first);
    EXPECT_EQ(scene().getChildByName("twin"), second);
    EXPECT_EQ(scene().getChildByTag(8), nullptr);
    EXPECT_EQ(first->getParent(), &scene());

    scene().removeChildByTag(7);
    // Removal by tag takes one match only, so the twin is found next.
    EXPECT_EQ(scene().getChildByTag(7), second);
}

TEST_F(NodeTest, Opacity_CascadesToChildrenButColourDoesNot)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    scene().addChild(parent);
    parent->addChild(child);
    child->addChild(grandchild);

    parent->setOpacity(128);
    parent->setColor({ 255, 0, 0 });
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // 128 x 128 / 255 is about 64. The node's own opacity stays 128; only the displayed value
    // takes in the parent's.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getOpacity(), 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());

    // Cascading is switched on per node. The child now shows the parent's red but does not pass it
    // on, so the grandchild stays white.
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B { 255, 0, 0 }));
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B::white());

    // With the link cut at the child, the grandchild falls back to its own 255.
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);

    // A node added later takes on the parent's opacity on arrival, without another setOpacity
    // call.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, RunningState_FollowsTheRunningScene)
{
    std::vector<std::string> events;
    CountedNode* parent = CountedNode::create("parent", &events);
    // Attached before the parent runs, so the child logs nothing until the whole subtree enters.
    parent->addChild(CountedNode::create("child", &events));
    EXPECT_FALSE(parent->isRunning());

    scene().addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());

    RefPtr<Node> kept = parent;
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(parent->isRunning());
    // The parent comes before the child on the way out as well as on the way in.
    EXPECT_EQ(events, (std::vector<std::string> { "parent enter", "child enter", "parent exit", "child exit" }));
}

TEST_F(NodeTest, RemoveFromParent_StopsActionsAndTimersOfTheSubtree)
{
    // Holding the parent also keeps the child reachable for the checks after the removal.
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    scene().addChild(parent);
    parent->addChild(child);
    parent->runAction(MoveBy::create(1, { 10, 0 }));
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    child->schedule([](float) {}, "tick");

    // Plain removal cleans up the whole subtree, unlike removeFromParentAndCleanup(false) in the
    // next test.
    parent->removeFromParent();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
}

TEST_F(NodeTest, RemoveWithoutCleanup_PausesAndResumesOnReturn)
{
    RefPtr<Node> node = Node::create();
    scene().addChild(node);
    // 60 units in one second is one unit a frame, so positions can be read as frames run: 10
    // before leaving, none while outside, 10 more after the return.
    node->runAction(MoveBy::create(1, { 60, 0 }));
    runFrames(10);
    node->removeFromParentAndCleanup(false);
    runFrames(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
    scene().addChild(node);
    runFrames(10);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3f);
}
