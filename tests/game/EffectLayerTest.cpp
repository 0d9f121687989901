/*
 * Runs the effect layer and the backdrop layer on the headless host, in an empty scene instead of
 * a room. The effect tests add particle systems under an owner sprite, then move or remove them by
 * that owner, and read the outcome from the layer's record list, the systems themselves and the
 * log. The order of the records matters throughout, because systemAt() finds a system by its
 * index. The backdrop tests build the layer for one room at a time and check its touch handling
 * and its picture.
 */
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "game/effects/GameBGLayer.h"
#include "game/effects/GameEffectLayer.h"
#include "tests/game/FlowFixture.h"

#include <cstdint>

using engine::Vec2;

namespace {

constexpr const char* kEndless = "penshui_android.plist";
// Emits for 0.25 s, then ends by itself.
constexpr const char* kShort = "cloth_stars.plist";

class EffectFixture : public FlowFixture {
protected:
    // HOUSE_NONE makes the launch use firstScene(), so no room adds effects, listeners or a
    // backdrop of its own.
    houseType startRoom() const override { return HOUSE_NONE; }
    engine::Scene* firstScene() const override { return engine::Scene::create(); }

    void SetUp() override
    {
        // The base must run first: it resets the game statics and steps a frame, after which there
        // is a running scene to add the layer to.
        FlowFixture::SetUp();
        effects = GameEffectLayer::getInstance();
        scene()->addChild(effects);
    }

    static engine::Scene* scene() { return engine::SceneManager::getInstance().getRunningScene(); }
    /// A drag icon stand-in, in the scene.
    static engine::Sprite* addOwner()
    {
        engine::Sprite* owner = engine::Sprite::create();
        scene()->addChild(owner);
        return owner;
    }
    // at() throws on a bad index, so a lost record fails the test instead of reading past the end.
    engine::ParticleSystem* systemAt(size_t index) { return effects->getEffects().at(index).system.get(); }

    GameEffectLayer* effects = nullptr;
};

using EffectLayerTest = EffectFixture;

// Both records carry the same owner, so a lookup by owner has two matches. A move takes the
// earlier one, and so does a removal, which also drops the record; the second removal then reaches
// the other system.
TEST_F(EffectLayerTest, TwoEffectsOfOneOwner_MovingMovesTheFirst_EachRemovalStopsTheFirstActiveOne)
{
    engine::Sprite* owner = addOwner();
    effects->addParticleSystemQuad(kEndless, owner, { 10, 10 }, nullptr, false, 0);
    effects->addParticleSystemQuad(kEndless, owner, { 10, 10 }, nullptr, false, 0);
    ASSERT_EQ(effects->getEffects().size(), 2u);
    // References are taken up front because a removal shifts the records: after the first one,
    // index 0 is the second system.
    engine::RefPtr<engine::ParticleSystem> first = systemAt(0);
    engine::RefPtr<engine::ParticleSystem> second = systemAt(1);

    effects->moveParticleSystemQuad(owner, { 50, 60 });
    EXPECT_EQ(first->getPosition(), Vec2(50, 60));
    EXPECT_EQ(second->getPosition(), Vec2(10, 10));

    effects->removeParticleSystemQuad(owner);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(first->getParent(), effects) << "a stopped system stays while its particles live on";
    effects->removeParticleSystemQuad(owner);
    EXPECT_FALSE(second->isActive());
    EXPECT_TRUE(effects->getEffects().empty());
    // Each removal that stops a system logs one line holding "59", so two removals give two.
    EXPECT_EQ(countLogLines("59"), 2u);
}

TEST_F(EffectLayerTest, AnEffectThatEndedByItself_KeepsItsRecord_MoveStillMovesIt_RemoveSkipsIt)
{
    engine::Sprite* owner = addOwner();
    effects->addParticleSystemQuad(kShort, owner, { 10, 10 }, nullptr, false, 0);
    // Twice the 0.25 s emission time, so the system has stopped emitting while its record is still
    // at index 0.
    stepSeconds(0.5);
    ASSERT_FALSE(systemAt(0)->isActive());

    effects->moveParticleSystemQuad(owner, { 30, 40 });
    EXPECT_EQ(systemAt(0)->getPosition(), Vec2(30, 40));
    // Unlike a move, a removal looks for an active system. The ended one does not count, so its
    // record stays and no "59" line is written.
    effects->removeParticleSystemQuad(owner);
    EXPECT_EQ(effects->getEffects().size(), 1u);
    EXPECT_TRUE(logContains("parSize: 1"));
    EXPECT_TRUE(logContains("63 false"));
    EXPECT_FALSE(logContains("59"));
}

TEST_F(EffectLayerTest, RemovingForAnOwnerWithoutEffects_OnlyWritesTheLogLines)
{
    effects->addParticleSystemQuad(kEndless, addOwner(), { 10, 10 }, nullptr, false, 0);
    // The second owner is a new sprite with no record, so the first owner's effect has to come
    // through untouched.
    effects->removeParticleSystemQuad(addOwner());
    EXPECT_EQ(effects->getEffects().size(), 1u);
    EXPECT_TRUE(systemAt(0)->isActive());
    EXPECT_TRUE(logContains("60 true"));
    EXPECT_FALSE(logContains("59"));
}

// An address alone cannot identify an owner, since a later sprite may get the memory of a freed
// one. The record of the ended effect outlives its owner, which is what makes such a mix-up
// possible.
TEST_F(EffectLayerTest, AnEndedEffectOfAFreedOwner_IsNeverTakenForALaterOwner)
{
    engine::Sprite* stale = addOwner();
    // Kept as a number because the sprite is gone by the time the address is compared.
    const auto staleAddress = reinterpret_cast<std::uintptr_t>(stale);
    effects->addParticleSystemQuad(kShort, stale, { 10, 10 }, nullptr, false, 0);
    stepSeconds(0.5);
    stale->removeFromParent();
    stepFrames(1);

    // A new drag icon may well be made where the old one was.
    std::vector<engine::RefPtr<engine::Sprite>> icons;
    // The vector holds on to each icon, so every attempt has to take a new address instead of
    // getting the last one back. If none of the 64 matches, the last icon is used and the checks
    // below still apply.
    for (int attempt = 0; attempt < 64; ++attempt) {
        icons.emplace_back(engine::Sprite::create());
        if (reinterpret_cast<std::uintptr_t>(icons.back().get()) == staleAddress) {
            break;
        }
    }
    engine::Sprite* icon = icons.back().get();
    effects->addParticleSystemQuad(kEndless, icon, { 10, 10 }, nullptr, false, 0);
    effects->moveParticleSystemQuad(icon, { 200, 300 });
    // Index 0 is the ended effect at (10, 10) and index 1 the new one. A match by bare address
    // would pick index 0, as a move takes the first match.
    EXPECT_EQ(systemAt(1)->getPosition(), Vec2(200, 300));
    EXPECT_EQ(systemAt(0)->getPosition(), Vec2(10, 10));
    effects->removeParticleSystemQuad(icon);
    ASSERT_EQ(effects->getEffects().size(), 1u);
    // The file name tells which record is left: the ended one stays and the new icon's is gone.
    EXPECT_EQ(systemAt(0)->getFileName(), kShort);
}

TEST_F(EffectLayerTest, WithoutAParentTheSystemDrawsBehindTheLayersOtherChildren)
{
    auto* parent = engine::Node::create();
    scene()->addChild(parent);
    effects->addParticleSystemQuad(kEndless, addOwner(), { 0, 0 }, nullptr, false, 0);
    effects->addParticleSystemQuad(kEndless, addOwner(), { 0, 0 }, parent, false, 0);
    EXPECT_EQ(systemAt(0)->getParent(), effects);
    // Without a parent the system goes into the layer itself at z -1; with one it goes into that
    // node at z 0.
    EXPECT_EQ(systemAt(0)->getLocalZOrder(), -1);
    EXPECT_EQ(systemAt(1)->getParent(), parent);
    EXPECT_EQ(systemAt(1)->getLocalZOrder(), 0);
    EXPECT_TRUE(logContains("22 add par"));
}

class EffectLayerTallTest : public EffectFixture {
protected:
    engine::Size windowSize() const override { return { 1080, 1920 }; }
};

TEST_F(EffectLayerTallTest, SystemsScaleWithTheWindow_MirroredOnesTurnOver_ParticlesKeepTheirFileSize)
{
    engine::RefPtr<engine::ParticleSystem> file = engine::ParticleSystem::create(kEndless);
    ASSERT_TRUE(file);
    effects->addParticleSystemQuad(kEndless, addOwner(), { 5, 6 }, nullptr, true, 30);
    engine::ParticleSystem* system = systemAt(0);
    // 1080 / 768 = 1.40625 is the smaller ratio to the 768 x 1024 design window; the height would
    // give 1920 / 1024 = 1.875.
    const float s = 1.40625f;
    EXPECT_FLOAT_EQ(system->getScaleX(), -s);
    EXPECT_FLOAT_EQ(system->getScaleY(), s);
    EXPECT_FLOAT_EQ(system->getRotation(), 30);
    EXPECT_EQ(system->getPosition(), Vec2(5, 6));
    // The start size is divided by the node's scale, so the two cancel out on screen: size /
    // 1.40625 * 1.40625 = size.
    EXPECT_FLOAT_EQ(system->getStartSize(), file->getStartSize() / s);
    EXPECT_FLOAT_EQ(system->getStartSizeVar(), file->getStartSizeVar() / s);
}

using BackdropTest = EffectFixture;

TEST_F(BackdropTest, ClaimsEveryTouchWithoutSwallowingIt)
{
    // A listener drawn below the backdrop is asked after it.
    auto* below = engine::Node::create();
    scene()->addChild(below, -1);
    int heardBelow = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&heardBelow](engine::Touch*, engine::Event*) {
        ++heardBelow;
        return true;
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, below);
    GameBGLayer* backdrop = GameBGLayer::create(HOUSE_MASK);
    scene()->addChild(backdrop);
    stepFrames(1);

    tap({ 384, 512 });
    // One call shows the tap got past the backdrop. The direct call below shows that the backdrop
    // still answers true for a touch.
    EXPECT_EQ(heardBelow, 1);
    engine::RefPtr<engine::Touch> touch = engine::Touch::create(1, { 10, 10 });
    EXPECT_TRUE(backdrop->onTouchBegan(touch.get(), nullptr));
    backdrop->removeFromParent();
    EXPECT_TRUE(logContains("BGLayer 74"));
}

struct BackdropCase {
    int room;
    // Null for a room where the layer is created but gets no child with tag 1.
    const char* picture;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BackdropCase.
void PrintTo(const BackdropCase& sample, std::ostream* out) { *out << "Room" << sample.room; }

class BackdropRoomTest : public EffectFixture, public ::testing::WithParamInterface<BackdropCase> { };

TEST_P(BackdropRoomTest, EachRoomShowsItsBackdrop_DressUpAndShowShareOne)
{
    GameBGLayer* backdrop = GameBGLayer::create(GetParam().room);
    ASSERT_NE(backdrop, nullptr);
    scene()->addChild(backdrop);
    // The static pointer is set even for room 5, which has no picture, so it is checked before the
    // early return.
    EXPECT_EQ(GameBGLayer::gameBGLayer, backdrop);
    engine::Node* root = backdrop->getChildByTag(1);
    if (!GetParam().picture) {
        EXPECT_EQ(root, nullptr);
        return;
    }
    ASSERT_NE(root, nullptr);
    EXPECT_NE(host::findNodeShowingTexture(root, GetParam().picture), nullptr);
    EXPECT_FLOAT_EQ(root->getScale(), GameOther::getWindowBigScale());
}

INSTANTIATE_TEST_SUITE_P(Rooms, BackdropRoomTest,
    ::testing::Values(BackdropCase { 1, "brivane/bg/bg_makeup.png" }, BackdropCase { 2, "brivane/bg/bg_mask.png" },
        BackdropCase { 3, "brivane/bg/bg_dressup.png" }, BackdropCase { 4, "brivane/bg/bg_dressup.png" },
        BackdropCase { 5, nullptr }),
    [](const auto& info) { return "Room" + std::to_string(info.param.room); });

} // namespace
