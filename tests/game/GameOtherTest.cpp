/*
 * Checks the static helpers of GameOther: window scales, hit tests, number parsing, sprite cloning
 * and tinting. They work on bare nodes and mostly need no running scene; the scale helpers read
 * the window size from SceneManager, which is why the fixture puts 768 x 1024 back after each
 * test.
 */
#include "game/framework/GameOther.h"

#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::Sprite;
using engine::Vec2;

class GameOtherTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        engine::SceneManager::getInstance().end();
        engine::SceneManager::getInstance().setWinSize({ 768, 1024 });
    }

    // A 100 x 50 node at (200, 300) in a plain parent.
    Node* makeTarget()
    {
        parent = Node::create();
        Node* node = Node::create();
        node->setContentSize({ 100, 50 });
        node->setPosition(200, 300);
        parent->addChild(node);
        return node;
    }

    // Four bytes per pixel, all 200: a 40 x 20 texture takes 3200 bytes. The image is needed only
    // until the texture has been made from it.
    static engine::Texture* makeTexture(int width, int height)
    {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        image->initWithRawData(std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 200), width, height);
        return engine::Texture::createWithImage(*image);
    }

    engine::RefPtr<Node> parent;
};

struct ScaleCase {
    engine::Size window;
    float small;
    float big;
    float width;
    float height;
};

// The design frame is 768 x 1024. For 1080 x 1920 the ratios are 1080 / 768 = 1.40625 and 1920 /
// 1024 = 1.875; small is the lesser and big the greater. The other two windows keep the frame's
// proportions, so all four scales agree there.
TEST_F(GameOtherTest, WindowScales_FollowTheDesignFrame)
{
    const ScaleCase cases[] = {
        { { 768, 1024 }, 1, 1, 1, 1 },
        { { 1536, 2048 }, 2, 2, 2, 2 },
        { { 1080, 1920 }, 1.40625f, 1.875f, 1.40625f, 1.875f },
    };
    for (const ScaleCase& sample : cases) {
        engine::SceneManager::getInstance().setWinSize(sample.window);
        EXPECT_FLOAT_EQ(GameOther::getWindowSmallScale(), sample.small);
        EXPECT_FLOAT_EQ(GameOther::getWindowBigScale(), sample.big);
        EXPECT_FLOAT_EQ(GameOther::getWindwoWidthScale(), sample.width);
        EXPECT_FLOAT_EQ(GameOther::getWindwoHeightScale(), sample.height);
    }
}

TEST_F(GameOtherTest, GetIsClickNode_CountsEdgesAndNeedsASeenNode)
{
    Node* node = makeTarget();
    EXPECT_TRUE(GameOther::getIsClickNode(node, { 300, 350 })); // top-right corner
    EXPECT_TRUE(GameOther::getIsClickNode(node, { 200, 300 })); // bottom-left corner
    EXPECT_FALSE(GameOther::getIsClickNode(node, { 300.5f, 350 }));

    // Full transparency makes a node unclickable, unless the last argument of getIsClickRectNode
    // is true, which lets the hit count in spite of it.
    node->setOpacity(0);
    EXPECT_FALSE(GameOther::getIsClickNode(node, { 250, 325 }));
    EXPECT_TRUE(GameOther::getIsClickRectNode(node, { 250, 325 }, 15, true));
    EXPECT_FALSE(GameOther::getIsClickRectNode(node, { 250, 325 }, 15, false));
    node->setOpacity(255);

    // The node itself is still visible here; a hidden parent is enough to reject the click.
    parent->setVisible(false);
    EXPECT_FALSE(GameOther::getIsClickNode(node, { 250, 325 }));
    // The point lies inside the orphan, so it is the missing parent that rejects it. A null node
    // gives false and does not crash.
    Node* orphan = Node::create();
    orphan->setContentSize({ 10, 10 });
    EXPECT_FALSE(GameOther::getIsClickNode(orphan, { 5, 5 }));
    EXPECT_FALSE(GameOther::getIsClickNode(nullptr, { 5, 5 }));
}

// Half of 15 in whole numbers is 7, so the square runs from x - 7 to x + 8, and touching the
// node's edge counts. From 192 it reaches 200, the left edge, but from 191 only 199. On the other
// side 307 - 7 = 300 meets the right edge, while 307.5 stops at 300.5.
TEST_F(GameOtherTest, GetIsClickRectNode_SquareOfFifteenReachesEightPointsToTheRight)
{
    Node* node = makeTarget();
    EXPECT_TRUE(GameOther::getIsClickRectNode(node, { 192, 325 }, 15, false));
    EXPECT_FALSE(GameOther::getIsClickRectNode(node, { 191, 325 }, 15, false));
    EXPECT_TRUE(GameOther::getIsClickRectNode(node, { 307, 325 }, 15, false));
    EXPECT_FALSE(GameOther::getIsClickRectNode(node, { 307.5f, 325 }, 15, false));
}

// Parsing starts at the prefix's length and stops at the first non-digit, so "blush_brush12x"
// gives 12. A text shorter than the prefix gives 0, the same answer as one with no digits, so a
// caller cannot tell either from a real number 0.
TEST_F(GameOtherTest, GetStrNumber_ReadsAfterThePrefixLikeStrtol)
{
    const struct {
        const char* text;
        const char* prefix;
        int expected;
    } cases[] = {
        { "browbrush3", "browbrush", 3 },
        { "eye_shadow_brush3", "eye_shadow_brush", 3 },
        { "eye_shadow_brush", "eye_shadow_brush", 0 },
        { "blush_brush12x", "blush_brush", 12 },
        { "lipstick", "lipstickshua", 0 },
        { "lipstick0", "lipstickshua", 0 },
        { "", "x", 0 },
    };
    for (const auto& sample : cases) {
        EXPECT_EQ(GameOther::getStrNumber(sample.text, sample.prefix), sample.expected) << sample.text;
    }
}

// The node's own scale is part of the product: 2 * 0.5 = 1 and 3 * 0.5 = 1.5.
TEST_F(GameOtherTest, GetNodeToParentScale_MultipliesEveryAncestor)
{
    Node* node = makeTarget();
    node->setScale(2, 3);
    parent->setScale(0.5f);
    const Vec2 scale = GameOther::getNodeToParentScale(node);
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    EXPECT_FLOAT_EQ(scale.y, 1.5f);
}

// The clone's root drops the original's position and scale, so a caller has to place and size it,
// while cloned children keep theirs relative to the root. The texture is shared, not copied.
TEST_F(GameOtherTest, CloneSprite_CopiesTheLookAndOnlyVisibleChildren)
{
    Sprite* original = Sprite::createWithTexture(makeTexture(40, 20));
    original->setName("lipstick1");
    original->setRotation(30);
    original->setAnchorPoint({ 0.2f, 0.8f });
    original->setFlippedX(true);
    original->setPosition(50, 60);
    original->setScale(3);
    Sprite* cap = Sprite::createWithTexture(makeTexture(10, 10));
    cap->setName("cap");
    cap->setTag(7);
    cap->setPosition(5, 6);
    cap->setScale(0.5f);
    original->addChild(cap);
    Sprite* hidden = Sprite::createWithTexture(makeTexture(10, 10));
    hidden->setVisible(false);
    original->addChild(hidden);

    Sprite* clone = GameOther::cloneSprite(original);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getName(), "lipstick1");
    EXPECT_EQ(clone->getRotation(), 30);
    EXPECT_EQ(clone->getAnchorPoint(), Vec2(0.2f, 0.8f));
    EXPECT_TRUE(clone->isFlippedX());
    EXPECT_EQ(clone->getPosition(), Vec2(0, 0));
    EXPECT_EQ(clone->getScale(), 1);
    EXPECT_EQ(clone->getTexture(), original->getTexture());
    ASSERT_EQ(clone->getChildrenCount(), 1u);
    const Node* capClone = clone->getChildren()[0];
    EXPECT_EQ(capClone->getName(), "cap");
    EXPECT_EQ(capClone->getTag(), 7);
    EXPECT_EQ(capClone->getPosition(), Vec2(5, 6));
    EXPECT_EQ(capClone->getScale(), 0.5f);
}

// The grey is set at once, as no frame is stepped before the check. The one running action is left
// on the node itself.
TEST_F(GameOtherTest, ChangeGreyNodeToWhite_TintsTheNodeAndDirectChildrenOnly)
{
    Node* node = makeTarget();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    node->addChild(child);
    child->addChild(grandchild);
    GameOther::changeGRAYNodeToWhite(node);
    EXPECT_EQ(node->getColor(), (engine::Color3B { 166, 166, 166 }));
    EXPECT_EQ(child->getColor(), (engine::Color3B { 166, 166, 166 }));
    EXPECT_EQ(grandchild->getColor(), engine::Color3B::white());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
}

TEST_F(GameOtherTest, GetPlatformPlist_AddsTheAndroidSuffix)
{
    EXPECT_EQ(GameOther::getPlatformPlist("penshui"), "penshui_android.plist");
}

} // namespace
