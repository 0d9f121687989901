// Whole frames compared with reviewed pictures in tests/golden. Tolerance: every premultiplied channel of every
// pixel within 3 of the golden value (pixman's SIMD paths may round bilinear weights a little differently).
// GLIMMERADE_REGENERATE_GOLDEN=1 rewrites the pictures instead; look at them before committing.
#include "TestTextures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/DrawTree.h"
#include "engine/draw/RenderTexture.h"
#include "engine/image/Image.h"
#include "engine/image/PixelConversion.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace engine;

constexpr int kTolerance = 3;
constexpr int kFrameSide = 64;

// The golden folder lies beside the test data folder, under the same parent.
std::filesystem::path goldenFolder() { return std::filesystem::path(GLIMMERADE_TEST_DATA).parent_path() / "golden"; }

// Just the exact value 1 switches to rewriting; an unset variable or another value compares as
// usual.
bool regenerating()
{
    const char* value = std::getenv("GLIMMERADE_REGENERATE_GOLDEN");
    return value && std::string(value) == "1";
}

// Takes premultiplied words, rows packed without padding. The PNG holds straight colours, so the
// golden picture is premultiplied again before comparing; colour differences under low alpha,
// which hardly show, then count for little. The ASSERT lines leave this helper alone, so a calling
// test goes on after a missing or wrongly sized picture.
void expectMatchesGolden(const std::string& name, const uint32_t* words, int width, int height)
{
    const std::vector<uint8_t> rgba = unpremultiplyToRgba(words, width, height, std::size_t(width));
    const std::filesystem::path golden = goldenFolder() / (name + ".png");
    RefPtr<Image> actual = Image::create();
    actual->initWithRawData(rgba, width, height);
    if (regenerating()) {
        // Rewriting ends here: nothing is compared, so a run in this mode passes whatever was
        // drawn, as long as the file can be saved.
        ASSERT_TRUE(actual->saveToFile(golden.string()));
        return;
    }
    RefPtr<Image> expected = Image::create();
    ASSERT_TRUE(expected->initWithImageFile(golden.string())) << "no golden picture " << golden;
    ASSERT_EQ(expected->getWidth(), width);
    ASSERT_EQ(expected->getHeight(), height);
    std::vector<uint32_t> expectedWords(std::size_t(width) * height);
    premultiplyRgba(expected->getData(), expectedWords.size(), expectedWords.data());

    int worst = 0;
    std::size_t worstIndex = 0;
    // Looks for the largest difference over the whole picture instead of stopping at the first one
    // past the tolerance. With a golden channel of 100, a drawn 103 passes and 104 fails.
    for (std::size_t index = 0; index < expectedWords.size(); ++index) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int difference
                = std::abs(int((words[index] >> shift) & 0xff) - int((expectedWords[index] >> shift) & 0xff));
            // Strictly greater, so among equal differences the first pixel in row order is the one
            // reported.
            if (difference > worst) {
                worst = difference;
                worstIndex = index;
            }
        }
    }
    if (worst > kTolerance) {
        // The picture goes to the temporary folder, never over the golden one. The index gives the
        // place: 130 in a frame 64 wide is x 2, y 2.
        const auto saved = std::filesystem::temp_directory_path() / (name + ".actual.png");
        actual->saveToFile(saved.string());
        ADD_FAILURE() << name << ": a channel differs by " << worst << " at x " << worstIndex % width << ", y "
                      << worstIndex / width << " (rows from the top); this run's picture: " << saved;
    }
}

void expectMatchesGolden(const std::string& name, const FrameBuffer& frame)
{
    expectMatchesGolden(name, frame.getPixels(), frame.getWidth(), frame.getHeight());
}

// 24 x 16: yellow top band, red left and blue right, a white square near the top-left corner and a green bottom
// band fading out to the right, so turns, mirrors, scale and alpha all show.
RefPtr<Texture> flagTexture()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            // The left and right halves are the ground colour; the bands and the square below
            // replace it. The top band is tested first and the square last, so no pixel takes two
            // of them.
            Color4B color = x < 12 ? Color4B { 220, 40, 40, 255 } : Color4B { 40, 80, 220, 255 };
            if (y < 3) {
                color = { 250, 210, 40, 255 };
            } else if (y >= 13) {
                // Alpha falls by 8 a column, from 255 at x 0 to 71 at x 23, so the band never
                // fades out entirely.
                color = { 40, 180, 80, uint8_t(255 - x * 8) };
            } else if (x >= 1 && x < 5 && y >= 4 && y < 8) {
                color = { 255, 255, 255, 255 };
            }
            rgba.insert(rgba.end(), { color.r, color.g, color.b, color.a });
        }
    }
    return textureOf(std::move(rgba), 24, 16);
}

// Opaque grey checks, so see-through pixels read clearly in the golden pictures.
void paintChecks(Renderer& renderer, Color4B light = { 200, 200, 200, 255 }, Color4B dark = { 150, 150, 150, 255 })
{
    // The clear gives the light squares, so the loop draws the dark ones alone: columns start at 0
    // on even rows of checks and at 8 on odd ones, then go on by 16.
    renderer.clear(light);
    RefPtr<Texture> square = solidTexture(8, 8, dark);
    for (int y = 0; y < renderer.getTargetHeight(); y += 8) {
        for (int x = (y / 8) % 2 * 8; x < renderer.getTargetWidth(); x += 16) {
            renderer.drawTexture(*square, Rect(0, 0, 8, 8), AffineTransform::translation(float(x), float(y)), {});
        }
    }
}

// Each call builds a texture of its own. The caller has to add the sprite to a parent before the
// pool is drained.
Sprite* flagSprite(const Vec2& position)
{
    Sprite* sprite = Sprite::createWithTexture(flagTexture());
    sprite->setPosition(position);
    return sprite;
}

// What a scroll view does: its children show only inside its own content rectangle.
class ClippingNode : public Node {
public:
    static ClippingNode* create(const Size& size)
    {
        auto* node = new ClippingNode;
        node->setContentSize(size);
        return autoreleaseIfInitialised(node, node->init());
    }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override
    {
        // The rectangle starts in the node's own space, so it goes through the node's transform
        // and then the parent's to reach the world space given to the renderer.
        renderer.pushClipRect(getNodeToParentTransform().concat(parentToWorld).apply(Rect(Vec2(), getContentSize())));
        Node::visit(renderer, parentToWorld);
        // Each push needs its pop, or siblings drawn after this node would be clipped to its
        // rectangle too.
        renderer.popClipRect();
    }
};

// Each test draws into a frame and renderer of its own. The renderer is built from the frame, so
// frame_ has to stay declared before renderer_. Draining in TearDown releases nodes the factories
// left in the pool, after the test's own RefPtrs have gone.
class RenderGolden : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
    FrameBuffer frame_ { kFrameSide, kFrameSide };
    Renderer renderer_ { frame_ };
};

TEST_F(RenderGolden, RotatedScaledSpriteTurnsAboutItsAnchor)
{
    paintChecks(renderer_);
    RefPtr<Node> root = Node::create();
    Node* holder = Node::create(); // a moved parent, so the world transform is a product
    holder->setPosition(4, -2);
    root->addChild(holder);
    Sprite* sprite = flagSprite({ 28, 34 });
    // The anchor is a fraction of the picture, here 0.2 x 24 = 4.8 across and 0.75 x 16 = 12 up.
    // With the holder's offset that point lands at (28 + 4, 34 - 2) = (32, 32), the middle of the
    // frame.
    sprite->setAnchorPoint({ 0.2f, 0.75f });
    sprite->setRotation(30);
    sprite->setScale(1.6f, 0.9f);
    holder->addChild(sprite);
    Sprite* marker = Sprite::createWithTexture(solidTexture(3, 3, { 0, 0, 0, 255 }));
    marker->setPosition(28, 34); // the anchor stays exactly here whatever the turn and scale
    holder->addChild(marker, 1);
    drawTree(renderer_, *root);
    expectMatchesGolden("sprite_rotated_scaled", frame_);
}

TEST_F(RenderGolden, TintAndOpacityApplyAndCascade)
{
    paintChecks(renderer_);
    RefPtr<Node> root = Node::create();
    root->addChild(flagSprite({ 16, 52 }));
    Sprite* tinted = flagSprite({ 48, 52 });
    tinted->setColor({ 255, 128, 0 });
    root->addChild(tinted);
    Sprite* faded = flagSprite({ 16, 32 });
    faded->setOpacity(128);
    root->addChild(faded);
    // Opacity cascades by default; colour only where the parent turns it on.
    Sprite* parent = flagSprite({ 48, 22 });
    parent->setOpacity(160);
    parent->setColor({ 120, 255, 120 });
    // Without this the child would keep its own colours, as the one under plainParent does; the
    // parent's opacity of 160 reaches the child either way.
    parent->setCascadeColorEnabled(true);
    Sprite* child = flagSprite({ 12, -6 });
    child->setScale(0.5f);
    parent->addChild(child);
    root->addChild(parent);
    Sprite* plainParent = flagSprite({ 16, 10 });
    plainParent->setColor({ 120, 120, 255 });
    Sprite* untinted = flagSprite({ 24, 0 });
    untinted->setScale(0.5f);
    plainParent->addChild(untinted);
    root->addChild(plainParent);
    drawTree(renderer_, *root);
    expectMatchesGolden("sprite_tint_opacity", frame_);
}

TEST_F(RenderGolden, ZOrderDrawsNegativeThenSelfThenRest_InOrderOfArrival)
{
    paintChecks(renderer_);
    RefPtr<Sprite> parent = Sprite::createWithTexture(solidTexture(30, 30, { 230, 230, 230, 255 }));
    parent->setPosition(32, 32);
    const struct {
        int z;
        Color4B color;
        Vec2 position;
    } children[] = {
        { 1, { 220, 40, 40, 255 }, { 30, 24 } }, // drawn last among these: on top of everything
        { -1, { 40, 80, 220, 255 }, { 2, 2 } }, // under the parent
        { 0, { 40, 180, 80, 255 }, { 18, 12 } }, // above the parent
        { 0, { 250, 210, 40, 255 }, { 24, 18 } }, // same z, added later: above the green
    };
    // Red is added first but has the highest z, so the order of arrival alone would give a
    // different picture. The expected order is blue, parent, green, yellow, red.
    for (const auto& child : children) {
        Sprite* sprite = Sprite::createWithTexture(solidTexture(16, 16, child.color));
        sprite->setPosition(child.position);
        parent->addChild(sprite, child.z);
    }
    drawTree(renderer_, *parent);
    expectMatchesGolden("sprite_z_order", frame_);
}

TEST_F(RenderGolden, ClipRectKeepsChildrenInsideTheirView)
{
    paintChecks(renderer_);
    RefPtr<Node> root = Node::create();
    ClippingNode* view = ClippingNode::create({ 36, 28 });
    view->setPosition(8, 12);
    root->addChild(view);
    Sprite* inside = flagSprite({ 30, 14 });
    inside->setRotation(-20);
    // Doubled to 48 x 32, the flag is larger than the 36 x 28 view, so the clip really cuts it.
    inside->setScale(2);
    view->addChild(inside);
    Sprite* outside = flagSprite({ 50, 50 }); // not under the view: drawn whole
    outside->setRotation(45);
    root->addChild(outside);
    drawTree(renderer_, *root);
    expectMatchesGolden("sprite_clip", frame_);
}

TEST_F(RenderGolden, FlipsAndAdditiveBlend)
{
    // Dark checks leave room for the additive sums below; on the default light ones many would
    // saturate and hide differences.
    paintChecks(renderer_, { 40, 40, 60, 255 }, { 20, 20, 30, 255 });
    RefPtr<Node> root = Node::create();
    Sprite* flippedX = flagSprite({ 16, 52 });
    flippedX->setFlippedX(true);
    root->addChild(flippedX);
    Sprite* flippedY = flagSprite({ 48, 52 });
    flippedY->setFlippedY(true);
    root->addChild(flippedY);
    // Centres at (20, 22), (30, 26) and (40, 30) lie closer together than a flag is wide, so the
    // glows overlap and their sums build up. The middle one is tinted as well.
    for (int i = 0; i < 3; ++i) {
        Sprite* glow = flagSprite({ 20.0f + i * 10, 22.0f + i * 4 });
        glow->setBlendMode(BlendMode::Additive);
        glow->setOpacity(180);
        glow->setColor(i == 1 ? Color3B { 255, 160, 255 } : Color3B::white());
        root->addChild(glow);
    }
    drawTree(renderer_, *root);
    expectMatchesGolden("sprite_flip_additive", frame_);
}

TEST_F(RenderGolden, RenderTextureCapturesTreeAndShowsUpright)
{
    RefPtr<RenderTexture> capture = RenderTexture::create(32, 24);
    RefPtr<Node> scene = Node::create();
    Sprite* turned = flagSprite({ 16, 12 });
    turned->setRotation(-15);
    turned->setScale(0.9f);
    scene->addChild(turned);
    Sprite* corner = Sprite::createWithTexture(solidTexture(6, 6, { 255, 255, 255, 200 }));
    corner->setAnchorPoint({ 0, 1 });
    corner->setPosition(0, 24); // the top-left corner of the capture
    scene->addChild(corner);
    // Cleared to fully transparent, so the golden picture also holds the alpha of soft edges and
    // of the corner square, with no background to hide it.
    capture->beginWithClear(0, 0, 0, 0);
    capture->drawNode(*scene);
    capture->end();
    // The captured words are compared before the texture is shown, so a failure here points at the
    // capture and one below at showing it.
    expectMatchesGolden("render_texture_pixels", capture->getTexture()->getPixels(), 32, 24);

    paintChecks(renderer_);
    RefPtr<Node> root = Node::create();
    capture->setPosition(20, 46);
    root->addChild(capture.get());
    capture->setScale(1);
    // The same picture shown a second time through a sprite of the captured texture, turned and faded.
    Sprite* again = Sprite::createWithTexture(capture->getTexture());
    again->setPosition(40, 18);
    again->setRotation(90);
    again->setOpacity(150);
    root->addChild(again);
    drawTree(renderer_, *root);
    expectMatchesGolden("render_texture_shown", frame_);
}

} // namespace
