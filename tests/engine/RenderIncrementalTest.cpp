// A frame buffer's renderer redraws only what changed and blits kept copies of turned pictures; these tests hold
// it to the pixels of drawing every step afresh, byte for byte.
#include "TestTextures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/DrawTree.h"
#include "engine/draw/RenderTexture.h"
#include "engine/image/Texture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>
#include <pixman.h>
#include <utility>

namespace {

using namespace engine;

// The frame is wider than high, so swapped axes or a wrong row length cannot pass unnoticed.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
const Color4B kClearColour { 20, 30, 40, 255 };

// Every pixel different and, unless opaque, a soft see-through edge, so a wrong sample or blend shows.
RefPtr<Texture> patternTexture(int width, int height, int seed, bool opaque)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance to the nearest border, 0 on the outermost pixels. Alpha climbs from there
            // as 60, 110, 160, 210 and is capped at 255 from the fifth ring inwards.
            const int edge = std::min({ x, y, width - 1 - x, height - 1 - y });
            // The colour sums wrap at 256. The seed shifts each channel by a different amount, so
            // pictures with different seeds can be told apart.
            rgba.insert(rgba.end(),
                { uint8_t(x * 13 + seed * 41), uint8_t(y * 7 + seed * 23), uint8_t((x ^ y) * 5 + seed),
                    opaque ? uint8_t(255) : uint8_t(std::min(255, 60 + edge * 50)) });
        }
    }
    return textureOf(std::move(rgba), width, height);
}

// Returns a copy, so a result stays as it was when later frames are drawn. It reads through a
// const reference: tests call it between frames and still expect the next one to redraw nothing or
// little.
std::vector<uint32_t> pixelsOf(const FrameBuffer& frame)
{
    return { frame.getPixels(), frame.getPixels() + std::size_t(frame.getWidth()) * frame.getHeight() };
}

// Every step drawn at once into a plain pixman target: no kept pictures, no damage, nothing left out.
std::vector<uint32_t> drawnDirectly(Node& root, bool clearFirst, std::vector<uint32_t> start)
{
    // The image draws straight into the words of start, which the caller passes by value and gets
    // back changed. Without a clear the tree is blended over what they held. The renderer's scope
    // ends before the image is released, so it never outlives its target.
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, start.data(), kWidth * 4);
    {
        Renderer renderer(image);
        if (clearFirst) {
            renderer.clear(kClearColour);
        }
        drawTree(renderer, root);
    }
    pixman_image_unref(image);
    return start;
}

// Releases factory objects still waiting in the pool, so one test's leftovers do not live on into
// the next.
class RenderIncremental : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

// A room in miniature, changed a little every frame: moves on and off whole pixels, turns, tints, fades,
// appearing and disappearing nodes, draw-order changes, a clipped scrolling strip, particles.
struct LivelyScene {
    // Members are initialised in the order written, so backdropTexture has to come before the
    // backdrop that uses it. The plain pointers are kept alive by root and hold good while their
    // nodes stay in the tree; guest comes and goes, so it has a RefPtr.
    RefPtr<Node> root = Node::create();
    RefPtr<Texture> backdropTexture = patternTexture(kWidth, kHeight, 1, true);
    Sprite* backdrop = Sprite::createWithTexture(backdropTexture);
    Sprite* steadyTurned = Sprite::createWithTexture(patternTexture(30, 20, 2, false));
    Sprite* mover = Sprite::createWithTexture(patternTexture(16, 16, 3, false));
    Sprite* tinted = Sprite::createWithTexture(patternTexture(20, 14, 4, true));
    Sprite* glow = Sprite::createWithTexture(patternTexture(18, 18, 5, false));
    Sprite* fader = Sprite::createWithTexture(patternTexture(24, 12, 6, false));
    Sprite* blinker = Sprite::createWithTexture(patternTexture(10, 22, 7, true));
    Sprite* hopper = Sprite::createWithTexture(patternTexture(14, 14, 8, false));
    // Shows just a 12 x 20 part of its 32 x 32 texture, so sampling also has to respect a
    // rectangle within the picture.
    Sprite* framed = Sprite::createWithTexture(patternTexture(32, 32, 9, false), Rect(8, 4, 12, 20));
    Sprite* mirrored = Sprite::createWithTexture(patternTexture(12, 9, 10, false));
    ScrollView* shelf = ScrollView::create(Size(100, 24));
    RefPtr<Node> guest = Sprite::createWithTexture(patternTexture(12, 12, 11, false));
    ParticleSystem* sparks = nullptr;

    LivelyScene()
    {
        backdrop->setAnchorPoint({ 0, 0 });
        root->addChild(backdrop, -10);
        steadyTurned->setPosition(40.3f, 70.6f);
        steadyTurned->setRotation(25);
        steadyTurned->setScale(1.4f);
        steadyTurned->setOpacity(200);
        root->addChild(steadyTurned);
        // The mover gets no position here, nor does the hopper; step() places them. Tests that
        // never call step() draw both where a new sprite starts.
        mover->setRotation(30);
        root->addChild(mover, 5);
        tinted->setPosition(120, 90);
        root->addChild(tinted);
        glow->setPosition(100.5f, 40.25f);
        glow->setScale(1.3f);
        glow->setBlendMode(BlendMode::Additive);
        glow->setColor({ 255, 120, 60 });
        root->addChild(glow);
        fader->setPosition(70, 30);
        fader->setRotation(-10);
        root->addChild(fader);
        blinker->setPosition(20.5f, 20);
        root->addChild(blinker);
        hopper->setRotation(45);
        hopper->setScale(0.8f);
        root->addChild(hopper);
        framed->setPosition(140, 30);
        root->addChild(framed);
        mirrored->setPosition(90.5f, 100.5f);
        mirrored->setFlippedX(true);
        root->addChild(mirrored);
        shelf->setPosition(30, 4);
        root->addChild(shelf, 2);
        // Eight pictures 18 wide, 22 apart, reach to 7 x 22 + 18 = 172, well past the shelf's 100,
        // so both the clip and the scrolling change what shows. Opaque and soft ones alternate.
        for (int i = 0; i < 8; ++i) {
            Sprite* tool = Sprite::createWithTexture(patternTexture(18, 18, 20 + i, i % 2 == 0));
            tool->setAnchorPoint({ 0, 0 });
            tool->setPosition(float(i * 22), 3);
            shelf->getContainer()->addChild(tool);
        }

        ParticleEmitterConfig config;
        config.maxParticles = 30;
        config.life = 0.5f;
        config.lifeVar = 0.2f;
        config.emissionRate = 60;
        config.speed = 40;
        config.speedVar = 20;
        config.angleVar = 180;
        config.startSize = 6;
        config.startSizeVar = 3;
        config.endSize = 2;
        config.startSpinVar = 90;
        config.startColor = { 1, 0.8f, 0.3f, 1 };
        config.startColorVar = { 0, 0.2f, 0.2f, 0 };
        config.endColor = { 1, 0.2f, 0.1f, 0 };
        config.blend = BlendMode::Additive;
        sparks = ParticleSystem::createWithConfig(config, patternTexture(8, 8, 12, false));
        // A fixed seed gives the same sparks on every run, so a failing frame can be reproduced.
        sparks->setRandomSeed(7);
        sparks->setPosition(60, 60);
        root->addChild(sparks, 3);
        // Empties the pool while the scene is complete: nodes in the tree now belong to their
        // parents alone and guest to its RefPtr.
        AutoreleasePool::getInstance().drain();
    }

    // Brings the scene to the given frame. Much of it follows from the frame number alone, but the
    // guest, the sparks and the colours set now and then depend on earlier calls, so frames have
    // to be stepped in order from 0.
    void step(int frame)
    {
        // Steps of 2.37 and 0.9 land on a different fraction of a pixel nearly every frame, so the
        // turned mover has to be sampled anew as it goes.
        mover->setPosition(10 + frame * 2.37f, 50 + frame * 0.9f);
        if (frame % 5 == 0) {
            tinted->setColor({ uint8_t(255 - frame * 4), 200, uint8_t(100 + frame * 3) });
        }
        if (frame % 7 == 3) {
            glow->setColor({ 80, uint8_t(frame * 6), 255 });
        }
        // Loses 9 a frame: 3 is left at frame 28, and frame 29 would give -6, which the clamp
        // turns into 0 instead of letting it wrap to a nearly opaque 250.
        fader->setOpacity(uint8_t(std::max(0, 255 - frame * 9)));
        // Two frames shown, two hidden. Hiding has to repaint the box the node leaves, though
        // nothing is drawn there for it any more.
        blinker->setVisible(frame % 4 < 2);
        // Whole-pixel hops: the kept copy serves the new place where pixman's fixed-point sampling lines up exactly.
        hopper->setPosition(30.4f + float(frame / 3 * 3), 95.7f);
        // The guest joins at frame 6 and leaves at frame 12, which tests steps inserted into the
        // middle of the draw order and taken out again.
        if (frame == 6) {
            root->addChild(guest.get(), 4);
            guest->setPosition(75.5f, 65.5f);
        }
        if (frame == 12) {
            guest->removeFromParent();
        }
        // Happens at frames 4, 13 and 22, giving z 6, 0 and 6; at 6 the picture lies above the
        // mover, which has z 5.
        if (frame % 9 == 4) {
            // Draw order: the steady turned picture jumps above and below its neighbours.
            steadyTurned->setLocalZOrder(frame % 2 == 0 ? 6 : 0);
        }
        // Scrolls from -3.5 at frame 11 to -31.5 at frame 19, often by half pixels, and then stays
        // put.
        if (frame > 10 && frame < 20) {
            shelf->setContentOffset({ -float(frame - 10) * 3.5f, 0 });
        }
        // A new texture under the same node: position and size are unchanged, so the change must
        // be noticed from the picture itself. It covers the whole frame.
        if (frame == 22) {
            backdrop->setTexture(patternTexture(kWidth, kHeight, 13, true));
        }
        // The sparks are advanced here and not while drawing, so the renders of one frame in a
        // test show the same particles.
        sparks->update(1.0f / 60);
    }
};

TEST_F(RenderIncremental, EveryFrameMatchesAFreshFullRender_WhileNodesMoveTintFadeAppearAndReorder)
{
    // Draws each frame three ways: into a buffer that lives through the whole run, into a new
    // buffer, and directly into plain memory. The new buffer against the direct drawing checks the
    // drawing itself; the long-lived one then checks that nothing left over from earlier frames
    // shows.
    LivelyScene scene;
    FrameBuffer incremental(kWidth, kHeight);
    int64_t repaintedInSteadyFrames = 0;
    unsigned keptPictureDraws = 0;
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        scene.step(frame);
        RenderStats stats;
        {
            // A new renderer each frame, as elsewhere in these tests, so what is known of the
            // previous frame has to outlive it. The stats are copied out before it goes.
            Renderer renderer(incremental);
            renderer.clear(kClearColour);
            drawTree(renderer, *scene.root);
            stats = renderer.getStats();
        }
        FrameBuffer fresh(kWidth, kHeight);
        {
            Renderer renderer(fresh);
            renderer.clear(kClearColour);
            drawTree(renderer, *scene.root);
        }
        const std::vector<uint32_t> expected = drawnDirectly(*scene.root, true, pixelsOf(fresh));
        ASSERT_EQ(pixelsOf(fresh), expected) << "a fresh frame buffer draws what drawing every step gives";
        ASSERT_EQ(pixelsOf(incremental), expected);
        // Frame 0 finds an empty history and paints everything, so it is left out of the sum.
        if (frame > 0) {
            repaintedInSteadyFrames += stats.repaintedPixels;
        }
        keptPictureDraws += stats.fromKeptPictures;
    }
    // The limit is half of 29 x 160 x 120 = 556,800 pixels, an average below 9,600 a frame. The
    // backdrop change at frame 22 is included and may use up a whole frame of it.
    EXPECT_LT(repaintedInSteadyFrames, int64_t(29) * kWidth * kHeight / 2) << "frames redraw only what changed";
    EXPECT_GT(keptPictureDraws, 0u) << "steady turned pictures come from kept copies";
}

TEST_F(RenderIncremental, KeptPictureBlendsLikeTheDirectDraw_ForTurnsScalesPhasesTintsBlendsAndFades)
{
    // Changing: the opacity falls every pass, and an additive tint (a mask, unlike an over-tint) changes too.
    struct Case {
        // One way of placing and blending the same picture. Flipping is vertical here; a negative
        // scale mirrors as well.
        float rotation, scaleX, scaleY;
        Vec2 position;
        uint8_t opacity;
        Color3B tint;
        BlendMode blend;
        bool flipped;
        bool changing = false;
    };
    const Case cases[] = {
        { 15, 1.2f, 1.2f, { 50.3f, 60.7f }, 204, Color3B::white(), BlendMode::Normal, false },
        { 30, 1, 1, { 80.5f, 40.5f }, 255, Color3B::white(), BlendMode::Normal, false },
        { -72.5f, 0.6f, 1.7f, { 70.11f, 55.93f }, 128, { 200, 100, 50 }, BlendMode::Normal, false },
        { 0, 2.5f, 2.5f, { 77.25f, 60.75f }, 255, { 90, 255, 180 }, BlendMode::Normal, true },
        { 123, 0.9f, 0.9f, { 60.01f, 59.99f }, 77, Color3B::white(), BlendMode::Additive, false },
        { 200, 1.1f, 0.8f, { 90.6f, 70.2f }, 255, { 255, 60, 10 }, BlendMode::Additive, true },
        { 0, 1, 1, { 40.5f, 30.25f }, 150, Color3B::white(), BlendMode::Normal, false },
        { 90, -1, 1, { 100.5f, 60.5f }, 255, { 10, 200, 250 }, BlendMode::Normal, false },
        // Upright and added: resampled on its own first, then added.
        { 0, 1.7f, 2.3f, { 66.37f, 51.81f }, 190, { 250, 90, 40 }, BlendMode::Additive, false },
        { 0, 3.2f, 3.2f, { 55.5f, 44.2f }, 255, Color3B::white(), BlendMode::Additive, true },
        { 7, 1, 1, { -5.5f, 119.3f }, 230, Color3B::white(), BlendMode::Normal, false },
        { 40, 1.3f, 1.3f, { 60.3f, 50.6f }, 250, Color3B::white(), BlendMode::Normal, false, true },
        { 0, 1.8f, 1.4f, { 70.45f, 62.15f }, 240, { 200, 150, 90 }, BlendMode::Normal, true, true },
        { 90, 1, 1, { 80.5f, 40.5f }, 255, Color3B::white(), BlendMode::Normal, false, true },
        { -33, 1.2f, 0.9f, { 75.7f, 58.2f }, 230, { 250, 120, 60 }, BlendMode::Additive, false, true },
        { 0, 2.1f, 1.6f, { 64.9f, 55.35f }, 255, { 90, 200, 255 }, BlendMode::Additive, false, true },
    };
    // The backdrop's soft edge lets earlier passes show through, so along the border a mistake in
    // one pass carries into the next.
    RefPtr<Node> backdrop = Sprite::createWithTexture(patternTexture(kWidth, kHeight, 30, false));
    backdrop->setAnchorPoint({ 0, 0 });
    RefPtr<Texture> picture = patternTexture(40, 28, 31, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << ", blend " << int(c.blend));
        RefPtr<Node> root = Node::create();
        root->addChild(backdrop.get());
        Sprite* sprite = Sprite::createWithTexture(picture);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setPosition(c.position);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.tint);
        sprite->setBlendMode(c.blend);
        sprite->setFlippedY(c.flipped);
        root->addChild(sprite);

        // No clear: each pass blends on top of the last, so every step is drawn every pass.
        FrameBuffer kept(kWidth, kHeight);
        // Both sides have to start from the same pixels, since nothing clears them and the soft
        // border of the backdrop blends with what was there.
        std::vector<uint32_t> direct(std::size_t(kWidth) * kHeight, 0);
        unsigned fromKept = 0;
        for (int pass = 0; pass < 4; ++pass) {
            if (pass == 3) {
                sprite->setPosition(c.position + Vec2(-7, 4)); // whole pixels: a kept copy serves if sampling lines up
            }
            if (c.changing) {
                // Over the four passes an opacity of 250 becomes 205, 160 and 115, so a copy kept
                // with the old opacity baked in would show.
                sprite->setOpacity(uint8_t(c.opacity - pass * 45));
                if (c.blend == BlendMode::Additive) {
                    // The largest drop is 90 in green and 60 in blue, at pass 3; the tints of the
                    // changing additive cases are high enough that neither goes below 0.
                    sprite->setColor({ c.tint.r, uint8_t(c.tint.g - pass * 30), uint8_t(c.tint.b - pass * 20) });
                }
            }
            // The renderer is made anew for each pass but the frame buffer is not, so copies made
            // in one pass can serve the next. The first pass has to resample.
            Renderer renderer(kept);
            drawTree(renderer, *root);
            fromKept += renderer.getStats().fromKeptPictures;
            // The last result is moved back in as the next start, which matches the missing clear
            // on the other side. Comparing once after the passes therefore covers them all.
            direct = drawnDirectly(*root, false, std::move(direct));
        }
        // The backdrop is shared by the cases and a node has one parent at a time, so it has to
        // leave this root before the next case adds it to another.
        backdrop->removeFromParent();
        // At least two draws over the four passes must come from kept copies; otherwise equal
        // pixels would merely show that resampling agrees with itself.
        EXPECT_GE(fromKept, 2u);
        EXPECT_EQ(pixelsOf(kept), direct);
    }
}

// pixman composing one picture on its own as a GL quad: the whole transform inverted, bilinear, clamped to the
// picture's edge pixels, kept to the pixels whose centres pixman's own one-sample rasteriser puts inside the quad;
// then opacity as a solid mask, an over-tint from the texture's tinted copy, an additive tint as a component-alpha
// mask.
void composeWithPixman(pixman_image_t* target, const Texture& texture, const AffineTransform& quadToWorld,
    uint8_t opacity, Color3B tint, BlendMode blend)
{
    const double w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    const AffineTransform& n = quadToWorld;
    pixman_f_transform forward;
    // Takes picture pixels, rows counted downwards, to target pixels, also downwards, while
    // quadToWorld works with y upwards. Picture row v is at height h - v, and the result is turned
    // over again by subtracting it from kHeight. With h 24 and a plain move by (40, 30), the
    // picture's top left corner lands at (40, 120 - 24 - 30) = (40, 66).
    pixman_f_transform_init_identity(&forward);
    forward.m[0][0] = n.a;
    forward.m[0][1] = -double(n.c);
    forward.m[0][2] = double(n.c) * h + n.tx;
    forward.m[1][0] = -double(n.b);
    forward.m[1][1] = n.d;
    forward.m[1][2] = kHeight - double(n.d) * h - n.ty;
    pixman_f_transform backward;
    // pixman asks, for a target pixel, where to look in the source, so it needs the inverse. The
    // whole matrix is inverted in double precision and turned to 16.16 once, at the end, so
    // rounding happens in one place.
    pixman_f_transform_invert(&backward, &forward);
    pixman_transform fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &backward);
    // Normal blending takes its tint from the texture's tinted copy. Additive blending takes the
    // plain picture and tints through the mask, so the tint must not be applied in both places.
    const bool maskTint = blend == BlendMode::Additive;
    pixman_image_t* whole = texture.getPixmanImage(maskTint ? Color3B::white() : tint);
    // A second image over the same words. Transform, filter and repeat are set on this one, which
    // leaves the texture's own image as other draws expect it. It borrows the words, so the
    // texture has to outlive it.
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, int(w), int(h), pixman_image_get_data(whole), pixman_image_get_stride(whole));
    pixman_image_set_transform(source, &fixed);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);

    // The quad's corners, picture pixel (u, v) to target pixel, as two triangles into a one-bit mask.
    const auto corner = [&](double u, double v) {
        const double x = forward.m[0][0] * u + forward.m[0][1] * v + forward.m[0][2];
        const double y = forward.m[1][0] * u + forward.m[1][1] * v + forward.m[1][2];
        return pixman_point_fixed_t { pixman_double_to_fixed(x), pixman_double_to_fixed(y) };
    };
    // Both triangles share the diagonal from (0, 0) to (w, h), so together they cover the quad
    // with neither gap nor overlap.
    const pixman_triangle_t halves[]
        = { { corner(0, 0), corner(w, 0), corner(w, h) }, { corner(0, 0), corner(w, h), corner(0, h) } };
    // Given no memory, pixman allocates the words itself and starts them at zero, so pixels
    // outside the triangles stay unset.
    pixman_image_t* shape = pixman_image_create_bits(PIXMAN_a1, kWidth, kHeight, nullptr, 0);
    pixman_add_triangles(shape, 0, 0, 2, halves);
    pixman_image_t* inside = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, nullptr, 0);
    // The resampled picture is cut to the quad first, leaving transparent black outside. The blend
    // below can then run over the whole target, because zero leaves a pixel unchanged under both
    // OVER and ADD.
    pixman_image_composite32(PIXMAN_OP_SRC, source, shape, inside, 0, 0, 0, 0, 0, 0, kWidth, kHeight);

    // Spreads a byte over pixman's 16-bit colour range: 0 stays 0 and 255 becomes 65535.
    const auto widen = [](unsigned byte) { return uint16_t(byte * 257); };
    // Multiplies two bytes as fractions of 255, rounded. Tint 60 at opacity 180 is 10800; adding
    // 128 gives 10928, adding its upper part 42 gives 10970, and the shift leaves 42, as 10800 /
    // 255 = 42.35 rounds to.
    const auto times = [opacity](unsigned byte) { return (byte * opacity + 128 + ((byte * opacity + 128) >> 8)) >> 8; };
    const pixman_color_t colour = maskTint
        ? pixman_color_t { widen(times(tint.r)), widen(times(tint.g)), widen(times(tint.b)), widen(opacity) }
        : pixman_color_t { 0, 0, 0, widen(opacity) };
    pixman_image_t* mask = pixman_image_create_solid_fill(&colour);
    // With component alpha each channel is scaled by the mask's own channel, which is what applies
    // the tint. Left off, pixman would use the mask's alpha alone and the tint would be lost.
    pixman_image_set_component_alpha(mask, maskTint);
    pixman_image_composite32(blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, inside, mask, target, 0, 0,
        0, 0, 0, 0, kWidth, kHeight);
    // Frees what was created here. The target belongs to the caller and the whole picture to the
    // texture, so neither is in the list.
    for (pixman_image_t* image : { mask, inside, shape, source }) {
        pixman_image_unref(image);
    }
}

TEST_F(RenderIncremental, TurnedPicturesMatchPixmanComposingThemOnItsOwn_DrawnAfreshOrFromKeptCopies)
{
    struct Case {
        AffineTransform quadToWorld;
        uint8_t opacity;
        Color3B tint;
        BlendMode blend;
    };
    const Case cases[] = {
        { { 1.1f, -0.3f, 0.3f, 1.1f, 40.37f, 30.81f }, 204, Color3B::white(), BlendMode::Normal },
        { { 0.5f, 0.87f, -0.87f, 0.5f, 90.5f, 20.25f }, 255, { 200, 90, 40 }, BlendMode::Normal },
        { { 1.7f, 0, 0, 0.6f, 12.3f, 70.6f }, 99, Color3B::white(), BlendMode::Additive },
        { { -0.9f, 0.2f, 0.4f, 1.3f, 130.9f, 44.4f }, 180, { 60, 255, 200 }, BlendMode::Additive },
        // Stretched well past the target's edge: the clamped edge pixels are several target pixels wide.
        { { 2.63f, 1.47f, -1.47f, 2.63f, 70.37f, -20.61f }, 230, Color3B::white(), BlendMode::Normal },
    };
    RefPtr<Texture> backdrop = patternTexture(kWidth, kHeight, 40, true);
    RefPtr<Texture> picture = patternTexture(36, 26, 41, false);
    FrameBuffer frame(kWidth, kHeight);
    // The reference draws into these words, so they have to keep their size and place until it is
    // released. They start as a copy of the new frame, so both sides begin alike.
    std::vector<uint32_t> expected = pixelsOf(frame);
    pixman_image_t* reference = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, expected.data(), kWidth * 4);
    unsigned fromKept = 0;
    // No clear: every pass draws every picture, the later ones from kept copies.
    for (int pass = 0; pass < 3; ++pass) {
        Renderer renderer(frame);
        renderer.drawTexture(*backdrop, Rect(0, 0, kWidth, kHeight), AffineTransform::identity(), {});
        // The opaque backdrop covers the target pixel for pixel, so a plain copy is the right
        // reference for the identity draw above.
        pixman_image_composite32(
            PIXMAN_OP_SRC, backdrop->getPixmanImage(), nullptr, reference, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        for (const Case& c : cases) {
            renderer.drawTexture(*picture, Rect(0, 0, 36, 26), c.quadToWorld, { c.opacity, c.tint, c.blend });
            composeWithPixman(reference, *picture, c.quadToWorld, c.opacity, c.tint, c.blend);
        }
        // Drawing has to be completed before the frame's pixels and the count of kept pictures are
        // read, since the renderer is still alive at this point.
        renderer.finish();
        // The first pass adds 0, the second 4 and the third all 5 pictures, which makes the 9
        // expected below.
        fromKept += renderer.getStats().fromKeptPictures;
        SCOPED_TRACE(pass);
        EXPECT_EQ(pixelsOf(frame), expected);
    }
    pixman_image_unref(reference);
    // Kept from the second pass on, but for the stretched one: its reach is more than the half window of new kept
    // pictures a pass may make once it has made others, so it waits for the third.
    EXPECT_EQ(fromKept, 9u);
}

TEST_F(RenderIncremental, MostlyTransparentPictureDrawsOnlyItsVisiblePart_ToThePixelsOfDrawingAllOfIt)
{
    // A small picture on a big transparent canvas, as each worn layer of the girl is.
    std::vector<uint8_t> rgba(30 * 24 * 4, 0);
    for (int y = 6; y < 16; ++y) {
        for (int x = 8; x < 20; ++x) {
            uint8_t* pixel = &rgba[std::size_t(y * 30 + x) * 4];
            // A third of the pixels are see-through, from 130 at x 8 upwards, so blending is
            // tested inside the visible part as well as along its edge.
            const uint8_t alpha = (x + y) % 3 ? uint8_t(255) : uint8_t(90 + x * 5);
            std::copy_n(
                std::initializer_list<uint8_t> { uint8_t(x * 11), uint8_t(y * 13), uint8_t(x * y), alpha }.begin(), 4,
                pixel);
        }
    }
    RefPtr<Texture> layer = textureOf(std::move(rgba), 30, 24);
    // The painted pixels fill x 8 to 19 and y 6 to 15, or 8, 6, 20, 16 with open ends. The box is
    // one pixel larger on every side, because bilinear sampling mixes a border pixel with its
    // transparent neighbour.
    EXPECT_EQ(layer->getVisibleBox(), (engine::PixelBox { 7, 5, 21, 17 }));
    RefPtr<Texture> backdrop = patternTexture(kWidth, kHeight, 50, true);
    const AffineTransform placements[] = {
        { 1, 0, 0, 1, 40, 30 },
        { 2.3f, 0, 0, 2.3f, 20.4f, 10.7f },
        { -1, 0, 0, 1, 90, 20 },
        { 0.5f, 0.87f, -0.87f, 0.5f, 90.5f, 20.25f },
        { 4.1f, 1.3f, -1.3f, 4.1f, 30.3f, -35.6f },
    };
    for (const AffineTransform& placement : placements) {
        SCOPED_TRACE(testing::Message() << placement.a << " " << placement.b << " " << placement.tx);
        // Two separate buffers, given the same backdrop below, so the layer is the one thing that
        // can differ between them.
        std::vector<uint32_t> drawn(std::size_t(kWidth) * kHeight), expected(drawn.size());
        pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, drawn.data(), kWidth * 4);
        pixman_image_t* reference
            = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, expected.data(), kWidth * 4);
        for (pixman_image_t* image : { target, reference }) {
            pixman_image_composite32(
                PIXMAN_OP_SRC, backdrop->getPixmanImage(), nullptr, image, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        }
        {
            Renderer renderer(target);
            // The renderer is handed the full 30 x 24 canvas and has to find the visible part
            // itself; composeWithPixman resamples the whole canvas. Equal pixels show that
            // trimming drops nothing that would have been seen.
            renderer.drawTexture(*layer, Rect(0, 0, 30, 24), placement, { 230, Color3B::white(), BlendMode::Normal });
        }
        composeWithPixman(reference, *layer, placement, 230, Color3B::white(), BlendMode::Normal);
        EXPECT_EQ(drawn, expected);
        pixman_image_unref(target);
        pixman_image_unref(reference);
    }

    RefPtr<Texture> clear = textureOf(std::vector<uint8_t>(16 * 4, 0), 4, 4);
    std::vector<uint32_t> untouched(std::size_t(kWidth) * kHeight, 0x12345678u);
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, untouched.data(), kWidth * 4);
    Renderer renderer(target);
    renderer.drawTexture(*clear, Rect(0, 0, 4, 4), { 3, 0, 0, 3, 10, 10 }, {});
    EXPECT_EQ(renderer.getStats().skipped, 1u) << "a picture with nothing to see is not drawn at all";
    // This renderer lives to the end of the test, longer than its target, so its drawing has to be
    // ended before the image is released.
    renderer.finish();
    pixman_image_unref(target);
}

TEST_F(RenderIncremental, CaptureOfAShownSceneDrawsTheWindowsKeptPictures_ToTheSamePixels)
{
    LivelyScene scene;
    // Removing the sparks makes the scene stand still. The tree held them, so the pointer must not
    // be used afterwards, and step(), which updates them, must not be called on this scene.
    scene.sparks->removeFromParent();
    // Draws the scene into a new capture and returns a copy of its words, since the texture goes
    // when the lambda ends. The stats are read while the capture's drawing is still open.
    const auto capture = [&scene](RenderStats& stats) {
        RefPtr<RenderTexture> texture = RenderTexture::create(kWidth, kHeight);
        texture->beginWithClear(0, 0, 0, 0);
        texture->drawNode(*scene.root);
        stats = texture->getRenderer().getStats();
        texture->end();
        const uint32_t* words = texture->getTexture()->getPixels();
        return std::vector<uint32_t>(words, words + std::size_t(kWidth) * kHeight);
    };
    // At -5 the mover is above the backdrop, which has -10, and below everything else.
    scene.mover->setLocalZOrder(-5);
    RenderStats alone;
    const std::vector<uint32_t> resampled = capture(alone);
    // No window has drawn the scene yet, so there is nothing to borrow. This capture resamples
    // every turned picture and serves as the reference.
    EXPECT_EQ(alone.fromKeptPictures, 0u);

    // The mover, just above the backdrop, hops to and fro every frame, so the steps above it stay out of the
    // underlay; pixels written elsewhere make each frame a whole one, so those steps are drawn every frame and each
    // steady one is kept from the second on. The mover ends where it started.
    const Vec2 start = scene.mover->getPosition();
    FrameBuffer window(kWidth, kHeight);
    for (int frame = 0; frame < 5; ++frame) {
        scene.mover->setPosition(start + (frame % 2 == 1 ? Vec2(3, 2) : Vec2(0, 0)));
        // Writing to the pixels from outside makes the next frame a full one; otherwise the steady
        // steps would be left out and never come to be kept.
        window.getPixels()[0] = 0x12345678u;
        Renderer renderer(window);
        renderer.clear(kClearColour);
        drawTree(renderer, *scene.root);
    }
    RenderStats borrowed;
    EXPECT_EQ(capture(borrowed), resampled);
    EXPECT_GT(borrowed.fromKeptPictures, 0u) << "the window's kept pictures were drawn";
    // Starts from zeros and without a clear, just as the capture starts from a transparent one.
    EXPECT_EQ(drawnDirectly(*scene.root, false, std::vector<uint32_t>(resampled.size(), 0)), resampled)
        << "a plain target draws every step itself";
}

TEST_F(RenderIncremental, UprightOpaqueStretchedPictureHidesWhatLiesBeneath_WhichIsNotDrawnAgain)
{
    LivelyScene scene;
    scene.sparks->removeFromParent();
    // Over the left half, scaled and placed between pixels, like a backdrop stretched to a window.
    Sprite* cover = Sprite::createWithTexture(patternTexture(20, 30, 12, true));
    cover->setAnchorPoint({ 0, 0 });
    cover->setPosition(0.4f, 0.3f);
    // The cover spans 20 x 3.7 = 74 by 30 x 3.9 = 117 pixels from (0.4, 0.3), so its borders fall
    // between pixels while its inside is fully opaque.
    cover->setScale(3.7f, 3.9f);
    scene.root->addChild(cover, 50);
    Sprite* hidden = Sprite::createWithTexture(patternTexture(10, 10, 13, false));
    scene.root->addChild(hidden, 40);

    FrameBuffer frame(kWidth, kHeight);
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        // Between steps 0 and 5 the picture moves from (20.5, 40) to (35.5, 65). At 10 x 10 it
        // stays well inside the cover, so no part of it may ever show.
        hidden->setPosition(20.5f + float(step) * 3, 40 + float(step) * 5);
        RenderStats stats;
        {
            Renderer renderer(frame);
            renderer.clear(kClearColour);
            drawTree(renderer, *scene.root);
            stats = renderer.getStats();
        }
        // Repainting too little would leave old pixels behind, so the frame is held to a complete
        // drawing before the counts below are looked at.
        ASSERT_EQ(pixelsOf(frame), drawnDirectly(*scene.root, true, pixelsOf(frame)));
        // Moved once, the hidden picture is still a settled step, redrawn in the underlay; moved again it is busy,
        // and the underlay lets go of it and of the cover above it (step 2); from then on the frame draws the cover.
        if (step == 1) {
            EXPECT_EQ(stats.drawn + stats.drawnIntoUnderlay, 1u) << "only the cover, where the hidden picture moved";
        }
        if (step > 2) {
            EXPECT_EQ(stats.drawn, 1u) << "only the cover, over the boxes the hidden picture left and entered";
            EXPECT_EQ(stats.drawnIntoUnderlay, 0u);
        }
    }
    // The frame is not drawn again after this. It has to equal a drawing without the hidden
    // picture, since that never contributed a visible pixel.
    hidden->removeFromParent();
    FrameBuffer without(kWidth, kHeight);
    {
        Renderer renderer(without);
        renderer.clear(kClearColour);
        drawTree(renderer, *scene.root);
    }
    EXPECT_EQ(pixelsOf(frame), pixelsOf(without));
}

// A stack of settled pictures under a sprite that moves every frame, then rests.
TEST_F(RenderIncremental, BusySpriteRedrawsOverTheUnderlay_AndJoinsItOnceItHasRested)
{
    RefPtr<Node> root = Node::create();
    Sprite* backdrop = Sprite::createWithTexture(patternTexture(kWidth, kHeight, 1, true));
    backdrop->setAnchorPoint({ 0, 0 });
    root->addChild(backdrop);
    // Five large soft pictures, turned by 0 to 36 degrees and overlapping, make a stack that would
    // be costly to blend again under each move of the small sprite.
    for (int layer = 0; layer < 5; ++layer) {
        Sprite* settled = Sprite::createWithTexture(patternTexture(60, 50, 20 + layer, false));
        settled->setPosition(60.5f + float(layer) * 6, 55.25f + float(layer) * 3);
        settled->setRotation(float(layer) * 9);
        root->addChild(settled);
    }
    Sprite* busy = Sprite::createWithTexture(patternTexture(14, 14, 3, false));
    // Added last, so it is drawn above the whole stack.
    root->addChild(busy);

    FrameBuffer frame(kWidth, kHeight);
    for (int step = 0; step <= 50; ++step) {
        SCOPED_TRACE(step);
        // Moves every frame up to step 10, rests, and moves once more at the end.
        busy->setPosition(50 + float(std::min(step, 10)) * 4.5f, step == 50 ? 70 : 60);
        RenderStats stats;
        {
            Renderer renderer(frame);
            renderer.clear(kClearColour);
            drawTree(renderer, *root);
            stats = renderer.getStats();
        }
        ASSERT_EQ(pixelsOf(frame), drawnDirectly(*root, true, pixelsOf(frame)));
        // The first three steps are checked for their pixels but not counted, as the underlay has
        // yet to form. From step 3 the moving sprite is the one thing drawn.
        if (step >= 3 && step <= 10) {
            EXPECT_EQ(stats.drawn, 1u) << "the busy sprite alone, over a copy of the underlay";
            EXPECT_EQ(stats.drawnIntoUnderlay, 0u);
        }
        // Step 11 is the first frame with the sprite at rest and is held to its pixels alone; from
        // step 12 on nothing may be drawn.
        if (step > 11 && step < 50) {
            EXPECT_EQ(stats.drawn, 0u) << "resting, nothing to redraw";
        }
        // After 39 frames at rest the sprite is part of the underlay, so this one move is repaired
        // there and not drawn into the frame directly.
        if (step == 50) {
            EXPECT_EQ(stats.drawn, 0u) << "settled again, it is redrawn in the underlay, which the frame copies";
            EXPECT_GT(stats.drawnIntoUnderlay, 0u);
        }
    }
}

// A painted layer: its texture takes a few rows and columns of a changed image in place (updateRows), as a
// paint tick hands them over.
TEST_F(RenderIncremental, RepaintedLayerRedrawsOnlyWhereItShowsTheChange_UprightScaledTurnedOrMirrored)
{
    // A way of showing the layer. Each one maps a changed picture pixel to a differently shaped
    // patch of the target, and the repaint has to cover that patch including its bilinear edge.
    struct Placing {
        const char* name;
        Vec2 position;
        float rotation, scaleX, scaleY;
    };
    const Placing placings[] = {
        { "on whole pixels", { 80, 60 }, 0, 1, 1 },
        { "scaled between pixels", { 80.3f, 59.6f }, 0, 2, 2 },
        { "turned", { 81.2f, 60.4f }, 33, 1.3f, 1.3f },
        { "mirrored", { 80.5f, 60.5f }, 0, -1.5f, 1.5f },
    };
    constexpr int kSide = 40;
    for (const Placing& placing : placings) {
        SCOPED_TRACE(placing.name);
        RefPtr<Image> image = Image::create();
        // The layer starts fully transparent, so paint appears on it dab by dab.
        image->initWithRawData(std::vector<uint8_t>(std::size_t(kSide) * kSide * 4, 0), kSide, kSide);
        RefPtr<Node> root = Node::create();
        Sprite* backdrop = Sprite::createWithTexture(patternTexture(kWidth, kHeight, 1, true));
        backdrop->setAnchorPoint({ 0, 0 });
        root->addChild(backdrop);
        RefPtr<Texture> layerTexture = Texture::createWithImage(*image);
        Sprite* layer = Sprite::createWithTexture(layerTexture);
        layer->setPosition(placing.position);
        layer->setRotation(placing.rotation);
        layer->setScale(placing.scaleX, placing.scaleY);
        root->addChild(layer);
        FrameBuffer frame(kWidth, kHeight);
        const auto drawFrame = [&] {
            Renderer renderer(frame);
            renderer.clear(kClearColour);
            drawTree(renderer, *root);
            return renderer.getStats();
        };
        // The first frame paints the whole target, so its count says nothing about the layer. It
        // is drawn to have a history for the measurement that follows.
        drawFrame();
        // Pixels changed who knows where: the whole layer.
        layerTexture->pixelsChanged();
        // The yardstick for the dabs: how much is repainted when the layer has to be redrawn
        // everywhere.
        const int64_t wholeLayer = drawFrame().repaintedPixels;

        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(step);
            // A dab of paint, a small square whose colour changes with the step, now and then at the layer's edge.
            const int x0 = (step * 7) % (kSide - 4), y0 = step % 3 == 0 ? 0 : (step * 11) % (kSide - 4);
            // Remainders by 36 keep the 4 x 4 square inside the layer: step 5 gives the largest
            // x0, 35, and the last column is then 38 of 0 to 39.
            for (int y = y0; y < y0 + 4; ++y) {
                for (int x = x0; x < x0 + 4; ++x) {
                    uint8_t* pixel = image->getData() + (std::size_t(y) * kSide + std::size_t(x)) * 4;
                    pixel[0] = uint8_t(40 * step);
                    pixel[1] = uint8_t(255 - 20 * step);
                    pixel[2] = 90;
                    // Switches between opaque and see-through paint, so a dab may hide the
                    // backdrop or let it through. The bytes are straight colour, not
                    // premultiplied.
                    pixel[3] = uint8_t(step % 2 == 0 ? 255 : 140);
                }
            }
            // One range for each of the four rows from y0 on. Both ends are included, so x0 to x0
            // + 3 is four columns.
            const ColumnRange dab[] = { { x0, x0 + 3 }, { x0, x0 + 3 }, { x0, x0 + 3 }, { x0, x0 + 3 } };
            ASSERT_TRUE(layerTexture->updateRows(*image, y0, dab));
            const RenderStats stats = drawFrame();
            ASSERT_EQ(pixelsOf(frame), drawnDirectly(*root, true, pixelsOf(frame)));
            // Written as a product to avoid rounding: a dab has to repaint less than a quarter of
            // what the whole layer takes.
            EXPECT_LT(stats.repaintedPixels * 4, wholeLayer) << "only around the dab, of " << wholeLayer;
        }
    }
}

TEST_F(RenderIncremental, SteadyFrameDrawsNothing_AndPixelsWrittenElsewhereBringBackAFullFrame)
{
    LivelyScene scene;
    scene.sparks->removeFromParent();
    FrameBuffer frame(kWidth, kHeight);
    const auto drawFrame = [&] {
        Renderer renderer(frame);
        renderer.clear(kClearColour);
        drawTree(renderer, *scene.root);
        return renderer.getStats();
    };
    // A new buffer has no history, so the first frame repaints all 19,200 pixels.
    EXPECT_EQ(drawFrame().repaintedPixels, int64_t(kWidth) * kHeight);
    const std::vector<uint32_t> first = pixelsOf(frame);
    const RenderStats steady = drawFrame();
    // The renderer was told to clear and draw the same steps again; as they equal the last
    // frame's, neither the clear nor a picture is carried out.
    EXPECT_EQ(steady.drawn, 0u);
    EXPECT_EQ(steady.repaintedPixels, 0);

    frame.getPixels()[0] = 0x12345678u;
    // One word written from outside is enough: the renderer cannot tell which pixels still hold,
    // so it repaints the whole frame, and the picture below shows the stray word gone.
    EXPECT_EQ(drawFrame().repaintedPixels, int64_t(kWidth) * kHeight);
    EXPECT_EQ(pixelsOf(frame), first);
}

TEST_F(RenderIncremental, ReorderedStepDamagesOnlyItsOwnBoxes)
{
    // Builds a step by hand that fills a 10 x 10 box with one colour and replaces what was there,
    // so FrameDiff can be tested without drawing.
    const auto fill = [](int x0, int y0, uint32_t colour) {
        DrawOp op;
        op.replaces = true;
        op.fill = colour;
        op.box = { x0, y0, x0 + 10, y0 + 10 };
        return op;
    };
    const std::vector<DrawOp> before { fill(0, 0, 1), fill(100, 0, 2), fill(0, 100, 3), fill(100, 100, 4) };
    // The first step moves to the end while the other three keep their order. Comparing place by
    // place would find four differences; matching the unchanged run leaves the moved step alone,
    // so its box is the whole damage.
    const std::vector<DrawOp> after { before[1], before[2], before[3], before[0] };
    FrameDiff diff;
    DamageRegion damage;
    diff.compare(before, after, damage);
    EXPECT_EQ(damage.getBoxes(), std::vector<PixelBox> { before[0].box });

    // Emptied first, so that the second comparison, of a list with itself, is judged on its own.
    damage.clear();
    diff.compare(before, before, damage);
    EXPECT_TRUE(damage.isEmpty());
}

} // namespace
