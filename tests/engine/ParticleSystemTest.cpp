/*
 * Tests the particle system from loading to drawing. The first part reads emitter settings from
 * plist files and memory, checking how the picture is found and what is logged when loading fails.
 * The second part builds settings in code, adds a system to the running scene, advances it frame
 * by frame and reads back its particles or the drawn pixels. Expected counts rest on a step of a
 * sixtieth of a second, so half a second is 30 frames.
 */
#include "engine/particles/ParticleSystem.h"

#include "SceneFixture.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/Image.h"
#include "engine/image/TextureCache.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedLogCapture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::ParticleEmitterConfig;
using engine::ParticleSystem;
using engine::RefPtr;

/// One particle a frame that sits still where it was emitted, white, for `life` seconds.
ParticleEmitterConfig stillConfig(float life = 0.5f, float duration = -1)
{
    // The rate of 60 a second gives one particle a frame, and the high limit keeps emission from
    // stalling unless a test lowers it. A negative duration means that emission has no end.
    ParticleEmitterConfig config;
    config.maxParticles = 1000;
    config.life = life;
    config.duration = duration;
    config.emissionRate = 60;
    config.startSize = config.endSize = 4;
    config.startColor = config.endColor = { 1, 1, 1, 1 };
    return config;
}

/// A running scene with an asset root of its own.
class ParticleScene : public SceneFixture {
protected:
    // The effects folder has to exist before a test writes into it, since opening an output stream
    // does not create directories.
    void SetUp() override
    {
        SceneFixture::SetUp();
        std::filesystem::create_directories(folder_.path() / "effects");
    }
    void TearDown() override
    {
        // The texture cache outlives the test. Tests write different files under the same names,
        // such as dot.png, so a texture left here could answer for a picture that the next test
        // did not write.
        engine::TextureCache::getInstance().removeAllTextures();
        SceneFixture::TearDown();
    }
    void writeFile(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps line endings as given, so the file holds exactly the bytes of the
        // text.
        std::ofstream(folder_.path() / name, std::ios::binary) << text;
    }
    void writePicture(const std::string& name) const
    {
        // Opaque white, 4 x 4 pixels of 4 bytes each, so 64 bytes of 255. A failing ASSERT leaves
        // only this helper; the calling test goes on.
        RefPtr<engine::Image> image = engine::Image::create();
        ASSERT_TRUE(image->initWithRawData(std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4));
        ASSERT_TRUE(image->saveToFile((folder_.path() / name).string()));
    }
    // The scene holds the system and the caller gets a plain pointer, so a test that removes the
    // system keeps a RefPtr. Without a texture the particles are still emitted and counted, which
    // is all that many of these tests need.
    ParticleSystem* addSystem(const ParticleEmitterConfig& config, engine::Texture* texture = nullptr)
    {
        ParticleSystem* system = ParticleSystem::createWithConfig(config, texture);
        scene().addChild(system);
        return system;
    }

    ScopedAssetFolder folder_ { "particles" };
};

TEST_F(ParticleScene, ReadsEveryKeyOfThePlist)
{
    std::filesystem::copy_file(
        std::string(GLIMMERADE_TEST_DATA) + "/particles/every_key.plist", folder_.path() / "effects/every_key.plist");
    writePicture("effects/dot.png");
    // Capturing starts before loading, so a complaint about any key or about the picture would
    // fail the empty log check.
    ScopedLogCapture log;
    RefPtr<ParticleSystem> system = ParticleSystem::create("effects/every_key.plist");
    ASSERT_TRUE(system);
    EXPECT_TRUE(log.lines.empty());
    const ParticleEmitterConfig& c = system->getConfig();
    EXPECT_EQ(c.mode, engine::EmitterMode::Radius);
    EXPECT_EQ(c.maxParticles, 37);
    EXPECT_EQ(c.duration, 2.5f);
    EXPECT_EQ(c.emissionRate, 12.5f);
    EXPECT_EQ(c.life, 1.25f);
    EXPECT_EQ(c.lifeVar, 0.25f);
    EXPECT_EQ(c.angle, 90);
    EXPECT_EQ(c.angleVar, 10);
    EXPECT_EQ(c.speed, 100);
    EXPECT_EQ(c.speedVar, 20);
    EXPECT_EQ(system->getStartSize(), 32);
    EXPECT_EQ(system->getStartSizeVar(), 4);
    // A marker value, not a size: the particle is to end at whatever size it started with.
    EXPECT_EQ(c.endSize, ParticleEmitterConfig::kSameAsStartSize);
    EXPECT_EQ(c.endSizeVar, 2);
    EXPECT_EQ(c.startSpin, 15);
    EXPECT_EQ(c.startSpinVar, 5);
    EXPECT_EQ(c.endSpin, 180);
    EXPECT_EQ(c.endSpinVar, 30);
    EXPECT_EQ(c.startColor, (engine::Color4F { 1, 0.5f, 0.25f, 0.75f }));
    EXPECT_EQ(c.startColorVar, (engine::Color4F { 0.1f, 0.2f, 0.3f, 0.4f }));
    EXPECT_EQ(c.endColor, (engine::Color4F { 0.125f, 0.375f, 0.625f, 0 }));
    EXPECT_EQ(c.endColorVar, (engine::Color4F { 0.05f, 0.06f, 0.07f, 0.08f }));
    EXPECT_EQ(c.gravity, engine::Vec2(3, -98));
    EXPECT_EQ(c.radialAccel, -7);
    EXPECT_EQ(c.radialAccelVar, 1.5f);
    EXPECT_EQ(c.tangentialAccel, 6);
    EXPECT_EQ(c.tangentialAccelVar, 2.5f);
    EXPECT_EQ(c.positionVar, engine::Vec2(11, 13));
    EXPECT_EQ(c.startRadius, 120);
    EXPECT_EQ(c.startRadiusVar, 8);
    EXPECT_EQ(c.endRadius, 4);
    EXPECT_EQ(c.endRadiusVar, 1);
    EXPECT_EQ(c.rotatePerSecond, 45);
    EXPECT_EQ(c.rotatePerSecondVar, 9);
    EXPECT_EQ(c.blend, engine::BlendMode::Additive);
    // An ASSERT, because the next line goes through the pointer.
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getFileName(), "effects/dot.png");
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getFileName(), "effects/every_key.plist");
}

// Holds the two required keys, a blend pair and a picture name without a folder. Mode, duration
// and emission rate are left out on purpose, so that their defaults can be checked. The tests put
// the picture beside the plist, in the asset root or nowhere.
const char* const kMinimalPlist = R"(<plist><dict>
  <key>maxParticles</key><integer>5</integer>
  <key>particleLifespan</key><real>2</real>
  <key>blendFuncSource</key><integer>1</integer>
  <key>blendFuncDestination</key><integer>771</integer>
  <key>textureFileName</key><string>dot.png</string>
</dict></plist>)";

TEST_F(ParticleScene, FindsThePictureInTheAssetRoot_AndDefaultsTheKeysItLacks)
{
    writeFile("effects/small.plist", kMinimalPlist);
    // Written to the root only, while the plist sits in effects, so the search beside the plist
    // has to fail first.
    writePicture("dot.png");
    ScopedLogCapture log;
    RefPtr<ParticleSystem> system = ParticleSystem::create("effects/small.plist");
    ASSERT_TRUE(system);
    EXPECT_TRUE(log.lines.empty());
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getFileName(), "dot.png");
    EXPECT_EQ(system->getConfig().mode, engine::EmitterMode::Gravity);
    EXPECT_LT(system->getConfig().duration, 0) << "forever";
    // The plist gives no rate, so it follows from the other two keys: 5 particles / 2 seconds =
    // 2.5 a second, which keeps about maxParticles alive at once.
    EXPECT_EQ(system->getConfig().emissionRate, 2.5f) << "maxParticles / particleLifespan";
    EXPECT_EQ(system->getConfig().blend, engine::BlendMode::Normal);
}

TEST_F(ParticleScene, EmitsButDrawsNothing_WhenThePictureIsMissing)
{
    writeFile("effects/small.plist", kMinimalPlist);
    ScopedLogCapture log;
    ParticleSystem* system = ParticleSystem::create("effects/small.plist");
    // A missing picture is not a loading error: the system exists, has no texture and leaves one
    // log line.
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(
        log.lines, std::vector<std::string> { "PARTICLE: effects/small.plist names the missing picture dot.png" });
    scene().addChild(system);
    // Half a second at 2.5 a second makes 1.25 particles, enough for at least one to have come
    // out.
    runFrames(30);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleScene, ReadsAPlistFromMemory_LikeItsFile_FindingThePictureBesideTheGivenName)
{
    writePicture("effects/dot.png");
    const std::string text = kMinimalPlist;
    ScopedLogCapture log;
    // No file of this name exists. The name only tells where to look for the picture and what to
    // report in the log.
    RefPtr<ParticleSystem> system = ParticleSystem::createWithData(
        reinterpret_cast<const uint8_t*>(text.data()), text.size(), "effects/memory.plist");
    ASSERT_TRUE(system);
    EXPECT_TRUE(log.lines.empty());
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getFileName(), "effects/dot.png");
    EXPECT_EQ(system->getFileName(), "effects/memory.plist");
    EXPECT_EQ(system->getConfig().maxParticles, 5);

    // Half the text lacks the closing tags, so the data cannot be read as a plist.
    const std::string cut = text.substr(0, text.size() / 2);
    EXPECT_EQ(
        ParticleSystem::createWithData(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), "cut.plist"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix. The reason in the brackets may be worded freely.
    EXPECT_EQ(log.lines[0].rfind("PARTICLE: cannot load cut.plist (", 0), 0u) << log.lines[0];
}

struct BrokenPlist {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* label;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenPlist. Failures then show the label instead of the raw bytes of the struct.
void PrintTo(const BrokenPlist& plist, std::ostream* out) { *out << plist.label; }

std::string dict(const std::string& body) { return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>"; }
// The keys without which loading fails. Cases built on them fail because of what is added or
// wrapped around them, not because a required key is absent.
const std::string kNeeded = "<key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>1</real>";

// Uses WithParamInterface rather than TestWithParam, because the latter would bring in a second
// Test base beside the fixture's own.
class ParticlePlistBroken : public ParticleScene, public ::testing::WithParamInterface<BrokenPlist> { };

TEST_P(ParticlePlistBroken, GivesNoSystemAndOneLogLine)
{
    writeFile("broken.plist", GetParam().text);
    ScopedLogCapture log;
    EXPECT_EQ(ParticleSystem::create("broken.plist"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("PARTICLE: cannot load broken.plist (", 0), 0u) << log.lines[0];
}

// Covers broken structure, bad single values and values out of range for their key. Some look
// valid at first sight: 1e999 is written as a number but exceeds the range of a double, 2.5 is a
// number but not a count, and "3px" only begins with one. The final lambda names each test after
// its label.
INSTANTIATE_TEST_SUITE_P(Cases, ParticlePlistBroken,
    ::testing::Values(BrokenPlist { "empty", "" }, BrokenPlist { "not_xml", "maxParticles = 5" },
        BrokenPlist { "unclosed", "<plist><dict><key>maxParticles</key><integer>5</integer>" },
        BrokenPlist { "no_dict", "<plist><array/></plist>" },
        BrokenPlist { "not_a_plist", "<dict>" + kNeeded + "</dict>" },
        BrokenPlist { "key_without_value", dict(kNeeded + "<key>speed</key>") },
        BrokenPlist { "key_after_key", dict("<key>speed</key>" + kNeeded) },
        BrokenPlist { "value_without_key", dict(kNeeded + "<real>3</real>") },
        BrokenPlist { "unknown_element", dict(kNeeded + "<key>speed</key><float>3</float>") },
        BrokenPlist { "words_for_a_number", dict(kNeeded + "<key>speed</key><real>fast</real>") },
        BrokenPlist { "number_with_trailing_text", dict(kNeeded + "<key>speed</key><real>3px</real>") },
        BrokenPlist { "infinite_number", dict(kNeeded + "<key>speed</key><real>1e999</real>") },
        BrokenPlist { "nan", dict(kNeeded + "<key>speed</key><real>nan</real>") },
        BrokenPlist { "text_for_a_number", dict(kNeeded + "<key>speed</key><string>3</string>") },
        BrokenPlist { "number_for_the_picture", dict(kNeeded + "<key>textureFileName</key><real>3</real>") },
        BrokenPlist { "key_twice", dict(kNeeded + "<key>speed</key><real>3</real><key>speed</key><real>4</real>") },
        BrokenPlist { "no_max_particles", dict("<key>particleLifespan</key><real>1</real>") },
        BrokenPlist { "no_lifespan", dict("<key>maxParticles</key><integer>5</integer>") },
        BrokenPlist { "zero_particles",
            dict("<key>maxParticles</key><integer>0</integer><key>particleLifespan</key><real>1</real>") },
        BrokenPlist { "too_many_particles",
            dict("<key>maxParticles</key><integer>100000000</integer><key>particleLifespan</key><real>1</real>") },
        BrokenPlist { "fractional_particles",
            dict("<key>maxParticles</key><real>2.5</real><key>particleLifespan</key><real>1</real>") },
        BrokenPlist { "zero_lifespan",
            dict("<key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>0</real>") },
        BrokenPlist { "unknown_emitter_type", dict(kNeeded + "<key>emitterType</key><integer>2</integer>") },
        BrokenPlist { "negative_emission_rate", dict(kNeeded + "<key>emissionRate</key><real>-1</real>") }),
    [](const ::testing::TestParamInfo<BrokenPlist>& info) { return std::string(info.param.label); });

TEST_F(ParticleScene, GivesNoSystemAndOneLogLine_WhenThePlistIsMissing)
{
    ScopedLogCapture log;
    EXPECT_EQ(ParticleSystem::create("nowhere.plist"), nullptr);
    // Here the whole line is compared, reason included, unlike for broken files where only its
    // beginning is.
    EXPECT_EQ(log.lines, std::vector<std::string> { "PARTICLE: cannot load nowhere.plist (missing)" });
}

TEST_F(ParticleScene, StaysInactiveButKeepsItsParticles_UntilTheLastOneDies_AfterStop)
{
    ParticleSystem* system = addSystem(stillConfig(0.5f));
    runFrames(20);
    ASSERT_EQ(system->getParticleCount(), 20u) << "one a frame at 60 a second";
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // The first particle came out on frame 1 and lives 30 frames.
    runFrames(10);
    EXPECT_EQ(system->getParticleCount(), 20u);
    EXPECT_FALSE(system->isActive());
    // Frame 31: the first particle came out at the end of frame 1 and has now lived its 30 frames,
    // so it is the first to go.
    runFrames(1);
    EXPECT_EQ(system->getParticleCount(), 19u);
    // One dies on each frame from 31 on, so the last, emitted on frame 20, goes on frame 50.
    runFrames(19);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), &scene()) << "never removed by itself";
    runFrames(30);
    EXPECT_EQ(system->getParticleCount(), 0u);

    // Starts emission again from an empty system: three frames, three particles.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    runFrames(3);
    EXPECT_EQ(system->getParticleCount(), 3u);
}

TEST_F(ParticleScene, BecomesInactiveOnTheFrameItsDurationEnds_WhileItsParticlesLiveOn)
{
    ParticleSystem* system = addSystem(stillConfig(1.0f, 0.5f));
    // A duration of half a second is 30 frames, and the frame on which it ends still emits, hence
    // 30 particles.
    EXPECT_EQ(framesUntil([system] { return !system->isActive(); }, 100), 30);
    EXPECT_EQ(system->getParticleCount(), 30u) << "it emitted through its last frame";
    // Frame 60: the first particle, from frame 1, lives 60 frames and would go on frame 61.
    runFrames(30);
    EXPECT_EQ(system->getParticleCount(), 30u) << "no more came, none has died yet";
    // Frame 90: the last particle, from frame 30, has reached the end of its second.
    runFrames(30);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleScene, KeepsRunning_WhenAddedAgainAfterBeingRemoved)
{
    // Held here because removal from the parent would otherwise drop the last reference the test
    // can count on.
    RefPtr<ParticleSystem> system = addSystem(stillConfig(10));
    runFrames(2);
    system->removeFromParent();
    runFrames(5);
    EXPECT_EQ(system->getParticleCount(), 2u) << "out of the scene it stands still";
    scene().addChild(system);
    // Nothing restarts the system by hand. Being back in the scene is enough to resume from the 2
    // particles it had.
    runFrames(2);
    EXPECT_EQ(system->getParticleCount(), 4u);
}

TEST_F(ParticleScene, LeavesEmittedParticlesInTheWorld_WhenTheSystemMoves_AndDrawsThemAtTheirSize)
{
    RefPtr<engine::Image> white = engine::Image::create();
    ASSERT_TRUE(white->initWithRawData(std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4));
    ParticleEmitterConfig config = stillConfig(10);
    // With a higher limit the second frame would emit another particle at the new position and
    // spoil the last check.
    config.maxParticles = 1;
    ParticleSystem* system = addSystem(config, engine::Texture::createWithImage(*white));
    // The game's way: the system scaled with the window, its start size divided so particles keep their size.
    system->setScale(2);
    // A start size of 4 under a scale of 2 comes out as 8 pixels in the world.
    system->setStartSize(8.0f / 2);
    system->setPosition(20, 20);
    runFrames(1);
    ASSERT_EQ(system->getParticleCount(), 1u);
    // Moved only after the particle is out, so the drawing shows whether the particle kept the
    // place where it was emitted.
    system->setPosition(60, 20);
    runFrames(1);

    engine::FrameBuffer frame(80, 40);
    engine::drawTree(engine::Renderer(frame), scene());
    // Rows are stored from the top while y grows upwards, so y 17 is row 39 - 17 = 22 and pixel
    // (17, 17) has index 22 * 80 + 17 = 1777. Alpha is the top byte of the pixel.
    const auto alphaAt = [&frame](int x, int y) { return frame.getPixels()[(39 - y) * 80 + x] >> 24; };
    // An 8 x 8 square about (20, 20): pixels 16..23, the outermost ones softened by filtering.
    EXPECT_EQ(alphaAt(17, 17), 255u);
    // The samples avoid the softened rim: 17 and 22 lie inside the square of 16..23, and 14 and 25
    // lie outside it.
    EXPECT_EQ(alphaAt(22, 22), 255u);
    EXPECT_EQ(alphaAt(14, 20), 0u);
    EXPECT_EQ(alphaAt(25, 20), 0u);
    EXPECT_EQ(alphaAt(60, 20), 0u) << "the particle did not follow the system";
}

TEST_F(ParticleScene, MovesParticlesFromStartToFinishValues_OverTheirLife)
{
    ParticleEmitterConfig config = stillConfig(1);
    // One particle only, so index 0 is certain to be the one emitted on frame 1.
    config.maxParticles = 1;
    config.startSize = 10;
    config.endSize = 30;
    config.startSpin = 0;
    config.endSpin = 90;
    config.endColor = { 0, 1, 0.5f, 0 };
    // Falling 30 frames in steps gives 100 / 3600 * 465 = 12.92 if the speed is updated before the
    // position and 12.08 if after. The tolerance of 0.5 around 12.5 accepts both.
    config.gravity = { 0, -100 };
    ParticleSystem* system = addSystem(config);
    // One frame to emit and 30 to age, half of the one second life. Each value should then be
    // midway: size from 10 to 30 is 20, and blue from 1 to 0.5 is 0.75.
    runFrames(31);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const ParticleSystem::Particle& particle = system->getParticles()[0];
    // Emitted at the end of frame 1, so half its life has passed.
    EXPECT_NEAR(particle.size, 20, 1e-3);
    EXPECT_NEAR(particle.rotation, 45, 1e-3);
    EXPECT_NEAR(particle.color.r, 0.5f, 1e-4);
    EXPECT_NEAR(particle.color.b, 0.75f, 1e-4);
    EXPECT_NEAR(particle.color.a, 0.5f, 1e-4);
    // Half a second of falling from rest: g t^2 / 2 = 12.5, give or take a frame's step.
    EXPECT_NEAR(particle.position.y, -12.5f, 0.5f);
    // Neither the settings nor the gravity have a sideways part, so x must be exactly 0 with no
    // tolerance.
    EXPECT_EQ(particle.position.x, 0);
}

TEST_F(ParticleScene, CirclesTheEmitter_InRadiusMode)
{
    ParticleEmitterConfig config = stillConfig(1);
    config.mode = engine::EmitterMode::Radius;
    config.maxParticles = 1;
    config.startRadius = 100;
    config.endRadius = 0;
    config.angle = 0;
    config.rotatePerSecond = 90;
    ParticleSystem* system = addSystem(config);
    system->setPosition(300, 200);
    runFrames(1);
    // The position is relative to the emitter: angle 0 at radius 100 gives x 100, although the
    // system stands at (300, 200).
    EXPECT_NEAR(system->getParticles()[0].position.x, 100, 1e-3);
    runFrames(30);
    const ParticleSystem::Particle& particle = system->getParticles()[0];
    // Each particle carries the transform from its emitter's space to the world, which is needed
    // to compare with a place in the scene.
    const engine::Vec2 world = particle.emitterToWorld.apply(particle.position);
    // Half its life: radius 50, turned 45 degrees counter-clockwise about the emitter.
    EXPECT_NEAR(world.x, 300 + 50 * std::sqrt(0.5f), 1e-2);
    EXPECT_NEAR(world.y, 200 + 50 * std::sqrt(0.5f), 1e-2);
}

TEST_F(ParticleScene, EmitsTheSameParticles_WhenSeededAlike)
{
    ParticleEmitterConfig config = stillConfig(2);
    // The variances give the random numbers something to change. Without them all systems would
    // emit identical particles whatever their seeds.
    config.speed = 50;
    config.speedVar = 40;
    config.angleVar = 180;
    config.lifeVar = 0.5f;
    config.startSizeVar = 3;
    config.positionVar = { 10, 10 };
    ParticleSystem* first = addSystem(config);
    ParticleSystem* second = addSystem(config);
    ParticleSystem* other = addSystem(config);
    // Seeds are set before the first frame, so no random number has been drawn for a particle yet.
    first->setRandomSeed(7);
    second->setRandomSeed(7);
    other->setRandomSeed(8);
    runFrames(20);
    ASSERT_EQ(first->getParticleCount(), second->getParticleCount());
    bool otherDiffers = false;
    for (size_t i = 0; i < first->getParticleCount(); ++i) {
        // Compared exactly: the same seed must give the same draws in the same order, not just
        // similar particles.
        EXPECT_EQ(first->getParticles()[i].position, second->getParticles()[i].position) << i;
        EXPECT_EQ(first->getParticles()[i].size, second->getParticles()[i].size) << i;
        // Lives of 2 seconds with a variance of 0.5 far outlast the 20 frames run, a third of a
        // second. The third system therefore holds as many particles as the first, and i is a
        // valid index for it too.
        otherDiffers = otherDiffers || !(first->getParticles()[i].position == other->getParticles()[i].position);
    }
    // One differing particle is enough, since separate draws may happen to agree.
    EXPECT_TRUE(otherDiffers);
}

} // namespace
