#include "tests/monkey/Monkey.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "hosts/common/AssetFolder.h"
#include "hosts/headless/HeadlessHost.h"
#include "tests/monkey/GrowthWatch.h"
#include "tests/support/HeadlessFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// GLIMMERADE_MONKEY_MINUTES: game time of each seeded run (scripts/monkey sets it for long runs).
double monkeySeconds()
{
    const char* minutes = std::getenv("GLIMMERADE_MONKEY_MINUTES");
    return minutes ? std::atof(minutes) * 60 : 300;
}

struct MonkeyCase {
    uint64_t seed;
    engine::Size window;
};

void PrintTo(const MonkeyCase& monkey, std::ostream* out)
{
    *out << "seed " << monkey.seed << " in " << monkey.window.width << "x" << monkey.window.height;
}

// GLIMMERADE_MONKEY_SEED runs that one seed alone, in the phone's portrait window.
std::vector<MonkeyCase> monkeyCases()
{
    if (const char* seed = std::getenv("GLIMMERADE_MONKEY_SEED")) {
        return { { std::strtoull(seed, nullptr, 10), { 768, 1024 } } };
    }
    // Other window sizes move every placement that scales with the window.
    return { { 1, { 768, 1024 } }, { 2, { 576, 768 } }, { 3, { 1080, 1920 } } };
}

// Whether a game has run in this process already: the game's statics (sound switch, banner offset, choices)
// outlive a host, so only a game in a fresh process can be compared with a replay in another.
bool gamePlayedHere = false;

std::string scriptPathFor(uint64_t seed) { return "monkey-seed" + std::to_string(seed) + ".jsonl"; }

class MonkeyTest : public HeadlessFixture, public ::testing::WithParamInterface<MonkeyCase> {
protected:
    void SetUp() override
    {
        gamePlayedHere = true;
        HeadlessFixture::SetUp();
    }
    engine::Size windowSize() const override { return GetParam().window; }
    long seed() const override { return static_cast<long>(GetParam().seed); }
    // GLIMMERADE_MONKEY_ASSETS: another asset folder, for a monkey on damaged assets (asset_sweep.py --monkey).
    std::string assetFolder() const override
    {
        const char* assets = std::getenv("GLIMMERADE_MONKEY_ASSETS");
        return assets ? std::string(assets) : HeadlessFixture::assetFolder();
    }
};

TEST_P(MonkeyTest, PlaysEveryRoom_WithoutCrashStuckOrGrowth)
{
    MonkeyOptions options;
    options.seed = GetParam().seed;
    options.seconds = monkeySeconds();
    options.scriptPath = scriptPathFor(options.seed);
    const MonkeyResult result = Monkey(host(), options).run();

    std::printf("%d gestures in %.1f s of game time; visits:", result.gestures, result.seconds);
    for (const auto& [place, count] : result.visits) {
        std::printf(" %d:%d", place, count);
    }
    std::printf("\n%s", result.memory.c_str());
    const engine::Size window = GetParam().window;
    EXPECT_EQ(result.failure, "") << "replay: glimmerade-headless --size " << window.width << "x" << window.height
                                  << " --seed " << options.seed << " --script " << options.scriptPath;
    if (result.failure.empty() && options.seconds >= 150) {
        for (int room = 1; room <= 4; ++room) {
            EXPECT_GE(result.visits.count(room), 1u) << "room " << room << " never visited";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::ValuesIn(monkeyCases()),
    [](const ::testing::TestParamInfo<MonkeyCase>& info) { return "Seed" + std::to_string(info.param.seed); });

// A game whose only scene takes no touch.
class DeafGameTest : public HeadlessFixture {
protected:
    host::GameStarter startGame() const override
    {
        host::GameStarter game;
        game.launch = [](long) { engine::SceneManager::getInstance().runWithScene(engine::Scene::create()); };
        return game;
    }
};

TEST_F(DeafGameTest, MonkeyReportsStuck_WhenNoTouchIsTaken)
{
    MonkeyOptions options;
    options.seconds = 30;
    const MonkeyResult result = Monkey(host(), options).run();
    EXPECT_NE(result.failure.find("no touch taken for 10 s"), std::string::npos) << result.failure;
    EXPECT_LT(result.seconds, 11);
}

// The recorded script, played by the headless host in a process of its own, reaches the very same state: what
// makes a monkey's failure reproducible.
TEST(MonkeyScript, ReplaysToTheSameDump_InAnotherProcess)
{
    if (gamePlayedHere) {
        GTEST_SKIP() << "needs a process of its own, as ctest gives every test";
    }
    gamePlayedHere = true;
    // Other builds' tests may run at the same time.
    const std::string folder = ::testing::TempDir() + "monkey-replay-" + std::to_string(getpid()) + "-";
    host::HostOptions options;
    options.windowSize = { 768, 1024 };
    options.seed = 7;
    options.picturesDir = folder + "pictures";
    const std::string assets = host::findAssetFolder("").value_or("assets");
    const std::string scriptPath = folder + "script.jsonl";

    std::string played;
    double endTime = 0;
    {
        host::HeadlessHost host(options, assets, host::makeGameStarter(), false);
        host.launch();
        MonkeyOptions monkey;
        monkey.seed = 7;
        monkey.seconds = 40;
        monkey.scriptPath = scriptPath;
        ASSERT_EQ(Monkey(host, monkey).run().failure, "");
        played = host.dumpJson();
        endTime = host.getTime();
    }
    const std::string dumpPath = folder + "dump.json";
    std::ofstream(scriptPath, std::ios::app)
        << R"({"at":)" << std::to_string(endTime) << R"(,"dump":")" << dumpPath << "\"}\n";
    const std::string command = std::string("\"") + GLIMMERADE_HEADLESS + "\" --size 768x1024 --seed 7 --assets \""
        + assets + "\" --pictures \"" + options.picturesDir + "\" --script \"" + scriptPath + "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(dumpPath);
    std::string replayed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    while (!replayed.empty() && replayed.back() == '\n') {
        replayed.pop_back();
    }
    // Compared whole but reported briefly: the first place they part.
    const auto parted = std::mismatch(played.begin(), played.end(), replayed.begin(), replayed.end());
    const size_t at = size_t(parted.first - played.begin());
    EXPECT_EQ(played.size(), replayed.size());
    EXPECT_TRUE(parted.first == played.end() && parted.second == replayed.end())
        << "the dumps part at " << at << ": " << played.substr(at > 80 ? at - 80 : 0, 160) << "\n against "
        << replayed.substr(at > 80 ? at - 80 : 0, 160);
}

struct GrowthCase {
    const char* name;
    long objectsPerVisit;
    std::size_t heapBytesPerVisit;
    int visitsPerNewPicture; // 0: the texture cache stays as it is
    int failingVisit; // 0: never
};

void PrintTo(const GrowthCase& growth, std::ostream* out) { *out << growth.name; }

class GrowthWatchTest : public ::testing::TestWithParam<GrowthCase> { };

TEST_P(GrowthWatchTest, ReportsGrowth_OnlyPastTheAllowance)
{
    const GrowthCase& growth = GetParam();
    GrowthWatch watch;
    int failedAt = 0;
    for (int visit = 1; visit <= 40 && failedAt == 0; ++visit) {
        MemorySample sample;
        // The first visit fills caches: much more than the rest, and not held against them.
        sample.objects = 200 + (visit == 1 ? -100 : 0) + growth.objectsPerVisit * visit + (visit % 3) * 4;
        sample.heapBytes = (40u << 20) + growth.heapBytesPerVisit * std::size_t(visit);
        sample.cachedTextures = growth.visitsPerNewPicture ? std::size_t(visit / growth.visitsPerNewPicture) : 0;
        // Another place interleaved does not disturb this one's baseline.
        EXPECT_EQ(watch.addVisit(2, MemorySample { 9000, 0, 1u << 20 }), "");
        if (!watch.addVisit(1, sample).empty()) {
            failedAt = visit;
        }
    }
    EXPECT_EQ(failedAt, growth.failingVisit);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrowthWatchTest,
    ::testing::Values(GrowthCase { "Flat", 0, 0, 0, 0 }, GrowthCase { "OneObjectEachVisit", 1, 0, 0, 20 },
        GrowthCase { "NodeTreeEachVisit", 50, 0, 0, 3 }, GrowthCase { "FramePixelsEachVisit", 0, 3u << 20, 0, 5 },
        // Pictures seen for the first time fill the cache, and the heap with it.
        GrowthCase { "PixelsWithNewPictures", 0, 3u << 20, 2, 0 }),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

} // namespace
