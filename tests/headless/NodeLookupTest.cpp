/*
 * Builds small node trees by hand and checks how nodes are found in them, by a path of names or by
 * the texture they show, and where their boxes lie in the world. The fixture holds the root, and
 * the helpers attach each new node before returning it, so calls can be nested to build a branch.
 * Several trees hold duplicates on purpose, because the rule under test is which match comes
 * first.
 */
#include "hosts/headless/NodeLookup.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

using engine::Node;
using host::findNodeByPath;
using host::findNodeShowingTexture;

namespace {

class NodeLookupTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The tree is let go first and the pool drained after it, so objects the pool still holds
        // do not carry over into the next test.
        root_.reset();
        engine::AutoreleasePool::getInstance().drain();
    }

    Node* add(Node* parent, const std::string& name, int z = 0)
    {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }

    engine::Sprite* addSprite(Node* parent, const std::string& file)
    {
        // The picture is 4 x 4 pixels of four bytes each. Nothing is read from disk: `file` only
        // becomes the texture's name, which is what the lookup compares.
        auto* image = engine::Image::create();
        image->initWithRawData(std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4);
        auto* sprite = engine::Sprite::createWithTexture(engine::Texture::createWithImage(*image, file));
        parent->addChild(sprite);
        return sprite;
    }

    engine::RefPtr<Node> root_ { Node::create() };
};

} // namespace

TEST_F(NodeLookupTest, PathTakesTheFirstNodeOfEachNameDepthFirst)
{
    Node* first = add(root_, "page");
    Node* deepX = add(add(first, "inner"), "x");
    Node* shallowX = add(first, "x");
    Node* second = add(root_, "page");
    Node* secondY = add(second, "y");
    Node* slashed = add(first, "a/b");

    // Depth-first: the x inside "inner" comes before the later sibling x.
    EXPECT_EQ(findNodeByPath(root_, { "page", "x" }), deepX);
    EXPECT_EQ(findNodeByPath(root_, { "page", "inner", "x" }), deepX);
    EXPECT_NE(findNodeByPath(root_, { "page", "x" }), shallowX);
    // Each name is looked for below the node found for the previous one only.
    EXPECT_EQ(findNodeByPath(root_, { "page", "y" }), nullptr);
    // A path of one name searches the whole tree, so the y below the second page is found here
    // although the path through "page" misses it.
    EXPECT_EQ(findNodeByPath(root_, { "y" }), secondY);
    // A slash is an ordinary character in a name and does not split it.
    EXPECT_EQ(findNodeByPath(root_, { "a/b" }), slashed);
    // The order of names counts: an x exists, but no page lies below it.
    EXPECT_EQ(findNodeByPath(root_, { "x", "page" }), nullptr);
    // An empty path finds nothing, not the root.
    EXPECT_EQ(findNodeByPath(root_, {}), nullptr);
    EXPECT_EQ(findNodeByPath(nullptr, { "page" }), nullptr);
}

TEST_F(NodeLookupTest, PathFollowsChildOrder_WhichIsDrawOrder)
{
    // Added first but drawn second, because the other node's z of -1 puts it in front in the child
    // order.
    Node* later = add(root_, "n", 0);
    Node* earlier = add(root_, "n", -1);
    EXPECT_EQ(findNodeByPath(root_, { "n" }), earlier);
    // Changing z after the nodes were added must reorder them for the very next lookup, with no
    // frame run in between.
    earlier->setLocalZOrder(5);
    EXPECT_EQ(findNodeByPath(root_, { "n" }), later);
}

TEST_F(NodeLookupTest, TextureLookupSkipsHiddenNodesAndHiddenParents)
{
    Node* hiddenParent = add(root_, "hidden");
    engine::Sprite* underHidden = addSprite(hiddenParent, "a.png");
    engine::Sprite* hiddenSprite = addSprite(root_, "a.png");
    engine::Sprite* shown = addSprite(add(root_, "box"), "a.png");
    addSprite(root_, "b.png");

    hiddenParent->setVisible(false);
    hiddenSprite->setVisible(false);
    EXPECT_EQ(findNodeShowingTexture(root_, "a.png"), shown);
    // The sprite below was never hidden itself, so it was skipped for its parent alone. Now it is
    // the first match, as its parent was added first.
    hiddenParent->setVisible(true);
    EXPECT_EQ(findNodeShowingTexture(root_, "a.png"), underHidden);
    EXPECT_EQ(findNodeShowingTexture(root_, "c.png"), nullptr);
    EXPECT_EQ(findNodeShowingTexture(root_, ""), nullptr) << "plain nodes show no picture";
}

TEST_F(NodeLookupTest, CentreIsTheMiddleOfTheWorldBox_ThroughEveryTransform)
{
    Node* parent = add(root_, "parent");
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = add(parent, "child");
    child->setContentSize({ 40, 20 });
    child->setAnchorPoint({ 0.5f, 0.5f });
    child->setPosition(10, 10);
    child->setRotation(90);

    // 40 x 20 turned a quarter becomes 20 x 40 around (10, 10), doubled and moved by the parent.
    const engine::Rect box = host::worldBox(*child);
    // In x the box runs from 100 + 2 * (10 - 10) to 100 + 2 * (10 + 10), in y from 200 + 2 * (10 -
    // 20) to 200 + 2 * (10 + 20).
    EXPECT_NEAR(box.getMinX(), 100, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 140, 1e-3);
    EXPECT_NEAR(box.getMinY(), 180, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 260, 1e-3);
    const engine::Vec2 centre = host::worldCentre(*child);
    EXPECT_NEAR(centre.x, 120, 1e-3);
    EXPECT_NEAR(centre.y, 220, 1e-3);
}
