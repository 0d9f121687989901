/*
 * Builds a scene of generated pictures once, in the constructor, then moves two of its nodes as a
 * plain function of a frame number. Positions are written in points on a 768-wide layout and
 * multiplied by unit_, while px() turns point sizes into whole texture pixels. The constructor
 * keeps bare pointers to the shelf and the drag icon so that move() can place them directly; they
 * stay valid through the scene that holds them. Picture seeds and the particle seed are constants,
 * so rooms of one size start with the same content.
 */
#include "tests/support/SyntheticRoom.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using namespace engine;

// Seconds per frame number, not measured time: frame 90 is 1.5 s however fast frames are really
// drawn.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTools = 12;
constexpr int kPots = 8;
constexpr int kParticles = 100;

// Soft-edged pictures with a see-through surround, like the game's props; opaque ones fill their box.
Texture* makeTexture(int width, int height, int seed, bool opaque)
{
    // The cast comes first so that the product is worked out in size_t and not in int.
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            // Both run from -1 at the near edge to almost 1 at the far one, so the soft edge is an
            // ellipse that fits the box.
            const float dx = (x - width / 2.0f) / (width / 2.0f), dy = (y - height / 2.0f) / (height / 2.0f);
            const float edge = 1 - std::sqrt(dx * dx + dy * dy);
            // The ramps wrap at 256: x = 80 with seed 1 gives 257, stored as 1. The seed shifts
            // them, so pictures differ.
            p[0] = uint8_t(x * 3 + seed * 17);
            p[1] = uint8_t(y * 2 + seed * 31);
            p[2] = uint8_t(128 + seed * 5);
            // Alpha is full up to three quarters of the radius, then falls to 0 at the rim. The
            // clamp matters in the corners, where edge is negative.
            p[3] = opaque ? 255 : uint8_t(255 * std::clamp(edge * 4, 0.0f, 1.0f));
        }
    }
    Image* image = Image::create();
    image->initWithRawData(std::move(rgba), width, height);
    return Texture::createWithImage(*image);
}

} // namespace

SyntheticRoom::SyntheticRoom(int width, int height)
    : width_(width)
    , height_(height)
    , unit_(float(width) / 768)
{
    // Never below 1, so a tiny window still gets a texture with pixels in it. On a 384-wide window
    // unit_ is 0.5 and px(110) is 55.
    const auto px = [this](float points) { return std::max(1, int(std::lround(points * unit_))); };
    Sprite* backdrop = Sprite::createWithTexture(makeTexture(width_, height_, 1, true));
    backdrop->setAnchorPoint({ 0, 0 });
    scene_->addChild(backdrop, -1);

    // The girl: body, head, hair, face parts and clothes, stacked about the window's centre.
    struct Part {
        float x, y, w, h, rotation;
    };
    // Each row is x, y, width, height and rotation in points. The loop below counts to 10 by hand,
    // so a row added or taken away must change that bound too.
    const Part parts[] = { { 384, 520, 300, 560, 0 }, { 384, 760, 220, 260, 0 }, { 384, 800, 300, 320, 0 },
        { 340, 770, 50, 30, 0 }, { 428, 770, 50, 30, 0 }, { 384, 720, 60, 30, 0 }, { 384, 560, 320, 300, 0 },
        { 384, 340, 280, 260, 0 }, { 250, 560, 60, 240, 8 }, { 518, 560, 60, 240, -8 } };
    Node* girl = Node::create();
    scene_->addChild(girl);
    for (int i = 0; i < 10; ++i) {
        Sprite* part = Sprite::createWithTexture(makeTexture(px(parts[i].w), px(parts[i].h), 10 + i, false));
        part->setPosition(parts[i].x * unit_, parts[i].y * unit_);
        part->setRotation(parts[i].rotation);
        girl->addChild(part);
    }

    // Pots on a table in front of her, between pixels, each turned, faded and tinted its own way.
    for (int i = 0; i < kPots; ++i) {
        Sprite* pot = Sprite::createWithTexture(makeTexture(px(96), px(72), 70 + i, false));
        // The row runs from x = 72 to 660 points. Opacity climbs from 120 to 225 and green falls
        // from 200 to 130, so both stay within a byte for eight pots.
        pot->setPosition((72 + i * 84) * unit_, 289.5f * unit_);
        pot->setRotation(float(i * 11));
        pot->setOpacity(uint8_t(120 + i * 15));
        pot->setColor({ 255, uint8_t(200 - i * 10), 255 });
        scene_->addChild(pot, 1);
    }

    // The shelf: a strip along the bottom, its tools wider than the strip so it scrolls.
    shelf_ = ScrollView::create(Size(float(width_), 150 * unit_));
    shelf_->setPosition(0, 20 * unit_);
    scene_->addChild(shelf_, 2);
    for (int i = 0; i < kTools; ++i) {
        Sprite* tool = Sprite::createWithTexture(makeTexture(px(110), px(110), 30 + i, false));
        tool->setPosition((80 + i * 130) * unit_, 75 * unit_);
        // Tools go into the container, not the view itself, because the container is what the
        // content offset moves.
        shelf_->getContainer()->addChild(tool);
    }
    // Content width less the visible width: 1590 - 768 = 822 points. The last tool is centred at
    // 1510 and ends at 1565, which leaves the same 25-point margin as before the first.
    shelfTravel_ = (kTools * 130 + 30) * unit_ - float(width_);

    dragIcon_ = Sprite::createWithTexture(makeTexture(px(130), px(130), 50, false));
    dragIcon_->setRotation(30);
    scene_->addChild(dragIcon_, 5);

    ParticleEmitterConfig config;
    // A hundred a second, each living one second, keeps the count near the cap.
    config.maxParticles = kParticles;
    config.life = 1;
    config.emissionRate = kParticles;
    config.speed = 90 * unit_;
    config.speedVar = 40 * unit_;
    config.angle = 90;
    config.angleVar = 60;
    config.gravity = { 0, -60 * unit_ };
    config.startSize = 40 * unit_;
    config.startSizeVar = 12 * unit_;
    config.endSize = 10 * unit_;
    config.startSpinVar = 180;
    config.endSpinVar = 180;
    config.startColor = { 1, 0.85f, 0.4f, 1 };
    config.startColorVar = { 0, 0.15f, 0.3f, 0 };
    config.endColor = { 1, 0.3f, 0.6f, 0 };
    config.blend = BlendMode::Additive;
    ParticleSystem* sparkles = ParticleSystem::createWithConfig(config, makeTexture(px(32), px(32), 60, false));
    sparkles->setRandomSeed(3);
    sparkles->setPosition(560 * unit_, 700 * unit_);
    scene_->addChild(sparkles, 4);
    // Comes last, when the nodes are already attached to the scene, because draining drops the
    // pool's hold on them.
    AutoreleasePool::getInstance().drain();
}

void SyntheticRoom::move(uint64_t frame)
{
    // Everything follows from the absolute time and nothing is added up, so frames may be skipped,
    // repeated or run backwards.
    const float t = float(frame) * kFrame;
    // Frame 0 puts the icon at (604, 620) points; x stays within 164 to 604 and y within 360 to
    // 880. The two speeds differ, so the path is not a plain ellipse.
    dragIcon_->setPosition((384 + 220 * std::cos(t * 1.3f)) * unit_, (620 + 260 * std::sin(t * 0.9f)) * unit_);
    // 1 - cos runs from 0 to 2, so the half makes the offset glide from 0 to -shelfTravel_ and
    // back, about once in 9 seconds.
    shelf_->setContentOffset({ -shelfTravel_ * 0.5f * (1 - std::cos(t * 0.7f)), 0 });
}
