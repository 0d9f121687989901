/*
 * Runs the demo scene in a headless host and checks it through its live nodes, its counters, its
 * log and its JSON dump. The fixture launches the game and steps one frame before a test body
 * begins, so frame counts start from there. Two tests tap and drag through the fixture's helpers,
 * while the scripted one hands the same host to a script runner and then reads back the file the
 * script wrote. The seeded fixture restarts the game within one test body to compare runs.
 */
#include "hosts/common/DemoScene.h"

#include "engine/scene/Sprite.h"
#include "hosts/common/JsonReader.h"
#include "hosts/common/Script.h"
#include "hosts/headless/ScriptRunner.h"
#include "tests/support/HeadlessFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using host::DemoScene;
using host::JsonValue;

namespace {

class DemoSceneTest : public HeadlessFixture {
protected:
    host::GameStarter startGame() const override { return host::makeDemoGameStarter(); }

    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // This frame counts towards the totals below: the dump test reads frame 1, and the
        // scripted run's 150 frames include it.
        stepFrames(1);
    }

    // A parse error fails the test but still returns a default value, because gtest's ASSERT
    // macros cannot be used in a function that returns something. Callers therefore check the
    // value before digging into it.
    JsonValue dump()
    {
        host::JsonError error;
        auto value = host::JsonReader::parse(dumpJson(), error);
        EXPECT_TRUE(value) << error.message;
        return value ? *value : JsonValue();
    }

    // Searches direct children only and gives the first match, or nullptr. The result points into
    // `node`, so the parsed document must outlive it, and `node` must have a "children" key
    // because the lookup is dereferenced unchecked.
    static const JsonValue* child(const JsonValue& node, const std::string& name)
    {
        for (const JsonValue& item : node.find("children")->asArray()) {
            if (item.find("name")->asString() == name) {
                return &item;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST_F(DemoSceneTest, TapOnTheHopperHopsOnce_AndTapsDuringTheHopAreIgnored)
{
    engine::Node* hopper = findNode({ "demo", DemoScene::kHopperName });
    ASSERT_NE(hopper, nullptr);
    // Copied before the tap, since the node moves while the test still needs its resting place.
    const engine::Vec2 start = hopper->getPosition();

    ASSERT_TRUE(tapNode({ DemoScene::kHopperName }));
    EXPECT_EQ(hopper->getNumberOfRunningActions(), 1u);
    // At 0.1 s the hop is still under way, so the second tap falls inside it; the 0.5 s after that
    // are enough for the hop to finish.
    stepSeconds(0.1);
    EXPECT_GT(hopper->getPositionY(), start.y);
    ASSERT_TRUE(tapNode({ DemoScene::kHopperName }));
    stepSeconds(0.5);
    EXPECT_EQ(hopper->getPosition(), start);
    EXPECT_EQ(hopper->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(DemoScene::getRunning()->getHopCount(), 1);
    EXPECT_TRUE(logContains("DEMO: hop 1"));
    // The missing second line shows that the tap was dropped, not queued until the hop ended.
    EXPECT_FALSE(logContains("DEMO: hop 2"));
}

TEST_F(DemoSceneTest, FollowerFollowsADrag_AndKeepsWhereItWasGrabbed)
{
    engine::Node* follower = findNode({ DemoScene::kFollowerName });
    ASSERT_NE(follower, nullptr);
    const engine::Vec2 start = follower->getPosition();
    // The grab is off the node's position by (10, -5). A follower that snapped to the finger would
    // end that far from the place expected below, which is the start moved by the drag's own
    // (-100, 200).
    const engine::Vec2 grab = start + engine::Vec2(10, -5);

    drag(grab, grab + engine::Vec2(-100, 200), 0.5);
    EXPECT_EQ(follower->getPosition(), start + engine::Vec2(-100, 200));
    EXPECT_EQ(DemoScene::getRunning()->getDragCount(), 1);
    EXPECT_TRUE(logContains("DEMO: drag 1"));

    tap({ 5, 5 });
    EXPECT_EQ(DemoScene::getRunning()->getDragCount(), 1) << "a tap on the backdrop moves nothing";
}

TEST_F(DemoSceneTest, DumpShowsTheTreeWithEveryKey)
{
    const JsonValue state = dump();
    ASSERT_TRUE(state.isObject());
    EXPECT_EQ(state.find("frame")->asNumber(), 1);
    EXPECT_EQ(state.find("window")->asArray()[0].asNumber(), 768);
    const JsonValue* scene = state.find("scene");
    ASSERT_TRUE(scene && scene->isObject());
    EXPECT_EQ(scene->find("type")->asString(), "Scene");
    const JsonValue* demo = child(*scene, "demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->find("type")->asString(), "Layer");
    EXPECT_EQ(demo->find("class")->asString(), "host::DemoScene");
    EXPECT_EQ(demo->find("texture"), nullptr) << "only sprites say what texture they show";

    const JsonValue* backdrop = child(*demo, DemoScene::kBackdropName);
    ASSERT_NE(backdrop, nullptr);
    for (const char* key : { "type", "name", "tag", "z", "pos", "anchor", "size", "scale", "rot", "visible", "opacity",
             "color", "texture", "user", "actions", "world", "children" }) {
        // Only the presence of each key is checked here, so a key must be written even when its
        // value is a default one.
        EXPECT_NE(backdrop->find(key), nullptr) << key;
    }
    EXPECT_EQ(backdrop->find("type")->asString(), "Sprite");
    EXPECT_EQ(backdrop->find("texture")->asString(), "") << "made from pixels";
    EXPECT_EQ(backdrop->find("z")->asNumber(), -1);
    const auto& world = backdrop->find("world")->asArray();
    ASSERT_EQ(world.size(), 4u);
    EXPECT_EQ(world[2].asNumber(), 768);
    EXPECT_EQ(world[3].asNumber(), 1024);

    // The cast gives null for a node that is not a sprite, so the assertion below stops the test
    // before the texture is read.
    const auto* hopper = dynamic_cast<engine::Sprite*>(findNode({ DemoScene::kHopperName }));
    ASSERT_NE(hopper, nullptr);
    EXPECT_EQ(child(*demo, DemoScene::kHopperName)->find("texture")->asString(), hopper->getTexture()->getFileName());
    ASSERT_TRUE(state.find("audio") && state.find("java") && state.find("log") && state.find("game"));
    EXPECT_EQ(state.find("game")->find("hops")->asNumber(), 0);
}

TEST_F(DemoSceneTest, ScriptedRunEndsInADumpOfTheDemosState)
{
    host::ScriptError parseError;
    // One event per line, in two raw strings so that the temp folder can be spliced into the
    // dump's path. The touch lasts from 0.5 to 0.6 s, the drag from 0.7 to 1.2 s, and the last
    // events come at 1.5 s.
    const auto script = host::Script::parse(R"({"at":0.5,"touch":"begin","node":["demo","hopper"]}
{"at":0.6,"touch":"end"}
{"at":0.7,"drag":{"from":["follower"],"to":[100,900],"seconds":0.5}}
{"at":1.5,"key":"back"}
{"at":1.5,"dump":")"
            + ::testing::TempDir() + R"(demo-run.json"})",
        parseError);
    ASSERT_TRUE(script) << parseError.message;
    host::ScriptRunner runner(host(), *script, "demo.jsonl");
    std::string error;
    ASSERT_TRUE(runner.run(error)) << error;
    // 1.5 s plus 1 s is 2.5 s, which is 150 frames at 60 a second.
    EXPECT_EQ(host().getFrame(), 150u) << "one second past the last event";

    std::ifstream file(::testing::TempDir() + "demo-run.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    host::JsonError jsonError;
    const auto state = host::JsonReader::parse(text, jsonError);
    ASSERT_TRUE(state) << jsonError.message;
    const JsonValue* game = state->find("game");
    EXPECT_EQ(game->find("hops")->asNumber(), 1);
    EXPECT_EQ(game->find("drags")->asNumber(), 1);
    EXPECT_EQ(game->find("backKeys")->asNumber(), 1);
    const JsonValue* follower = child(*child(*state->find("scene"), "demo"), DemoScene::kFollowerName);
    ASSERT_NE(follower, nullptr);
    // The drag starts at the follower's centre, so there is no grab offset to keep and the node
    // ends on the target itself. The tolerance allows for float steps on the way.
    EXPECT_NEAR(follower->find("pos")->asArray()[0].asNumber(), 100, 1e-3);
    EXPECT_NEAR(follower->find("pos")->asArray()[1].asNumber(), 900, 1e-3);

    std::vector<std::string> lines;
    for (const JsonValue& line : state->find("log")->asArray()) {
        // Other log lines are left out, then the whole list is compared, which checks the order
        // and rules out extra demo lines.
        if (line.find("line")->asString().starts_with("DEMO:")) {
            lines.push_back(line.find("line")->asString());
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string> { "DEMO: hop 1", "DEMO: drag 1", "DEMO: back key 1" }));
    // The hop is logged at 0.6 s, when the touch ends, and not at 0.5 s, when it begins.
    EXPECT_DOUBLE_EQ(state->find("log")->asArray()[0].find("at")->asNumber(), 0.6);
}

namespace {

class SeededDemoTest : public DemoSceneTest {
protected:
    long seed() const override { return seed_; }

    // The order matters: the running game is torn down, the seed is stored, and only then does the
    // new launch start with it. gtest's own SetUp and TearDown still pair up around these calls.
    double hopHeightWithSeed(long seed)
    {
        TearDown();
        seed_ = seed;
        SetUp();
        return dump().find("game")->find("hopHeight")->asNumber();
    }

    // Used for the launch gtest makes before the test body, which the first restart throws away.
    long seed_ = 1;
};

} // namespace

TEST_F(SeededDemoTest, TheSeedFixesTheRandomNumbers)
{
    const double first = hopHeightWithSeed(11);
    // Compared exactly, since the same seed must repeat the same number to the last bit.
    EXPECT_EQ(hopHeightWithSeed(11), first);
    EXPECT_NE(hopHeightWithSeed(12), first);
}
