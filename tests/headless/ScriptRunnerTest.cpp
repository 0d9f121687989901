/*
 * Plays short scripts on a headless host that runs the probe game, and checks on which frame and
 * at which point each event arrives, when the run ends and what it writes. The fixture launches
 * the host, play parses and runs a script, and the probe's list or the error text is then
 * compared. Tests of runHeadless take the whole way from a script file to its output files. The
 * last groups put obstacles in the way of shots and dumps: targets that are not regular files, and
 * a limit on file size.
 */
#include "hosts/headless/ScriptRunner.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/image/Image.h"
#include "hosts/common/JsonReader.h"
#include "hosts/headless/HeadlessHost.h"
#include "tests/headless/ProbeGame.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>

using host::HeadlessHost;
using host::Script;
using host::ScriptError;
using host::ScriptRunner;

namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::HostOptions options;
        options.windowSize = { 768, 1024 };
        host_ = std::make_unique<HeadlessHost>(options, "", probe_.starter(), false);
        host_->launch();
    }
    // Tests that need a second run call TearDown and SetUp themselves, so this must leave the
    // fixture ready for another SetUp.
    void TearDown() override { host_.reset(); }

    /// Plays the script; the error message, "" when it played to its end.
    std::string play(const std::string& text)
    {
        ScriptError parseError;
        const auto script = Script::parse(text, parseError);
        if (!script) {
            // The prefix tells a script that did not parse from one that failed while playing.
            return "malformed: " + parseError.message;
        }
        // The name is only a label here; it opens the runner's messages, as in "probe.jsonl:2: ".
        ScriptRunner runner(*host_, *script, "probe.jsonl");
        std::string error;
        return runner.run(error) ? std::string() : error;
    }

    // Declared before host_ and so destroyed after it, because the host's hooks point into the
    // probe.
    ProbeGame probe_;
    std::unique_ptr<HeadlessHost> host_;
};

// Removes what an earlier run left, so that checks for files and counts of them speak of this run
// alone.
std::string scratchFolder(const std::string& name)
{
    const auto folder = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

} // namespace

TEST_F(ScriptRunnerTest, EventLandsOnTheFirstFrameWhoseTimeReachesIt)
{
    // 60 frames a second: 0.5 s is frame 30 even though the float sum of 30 intervals is not exactly 0.5.
    ASSERT_EQ(play(R"({"at":0,"touch":"begin","x":1,"y":1}
{"at":0.2,"touch":"end"}
{"at":0.3333333,"touch":"begin","x":1,"y":1}
{"at":0.5,"touch":"end"}
{"at":0.51,"key":"back"})"),
        "");
    const auto begins = probe_.ofKind("begin");
    const auto ends = probe_.ofKind("end");
    ASSERT_EQ(begins.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    // The first frame played is number 1, so an event at 0 lands there. The others are time x 60
    // rounded up: 0.2 gives 12, 0.3333333 gives 19.999998 and so 20, and 0.51 gives 30.6 and so
    // 31.
    EXPECT_EQ(begins[0].frame, 1u);
    EXPECT_EQ(ends[0].frame, 12u);
    EXPECT_EQ(begins[1].frame, 20u);
    EXPECT_EQ(ends[1].frame, 30u);
    ASSERT_EQ(probe_.ofKind("key").size(), 1u);
    EXPECT_EQ(probe_.ofKind("key")[0].frame, 31u);
}

TEST_F(ScriptRunnerTest, RunEndsOneSecondAfterTheLastEvent)
{
    ASSERT_EQ(play(R"({"at":0.5,"key":"back"})"), "");
    // 0.5 s and one second more are 1.5 s, 90 frames.
    EXPECT_EQ(host_->getFrame(), 90u);
}

TEST_F(ScriptRunnerTest, RunEndsOneSecondAfterTheEndOfTheLastDrag)
{
    ASSERT_EQ(play(R"({"at":1,"drag":{"from":[0,0],"to":[10,0],"seconds":0.5}}
{"at":1.2,"key":"back"})"),
        "");
    // The drag ends at 1.5 s, after the key at 1.2 s although its line comes first. One second
    // later is 2.5 s, frame 150.
    EXPECT_EQ(host_->getFrame(), 150u);
}

TEST_F(ScriptRunnerTest, EmptyScriptRunsOneSecond)
{
    ASSERT_EQ(play(""), "");
    EXPECT_EQ(host_->getFrame(), 60u);
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunAfterItsFrame_AndLaterEventsNeverPlay)
{
    ASSERT_EQ(play(R"({"at":0.25,"touch":"begin","x":5,"y":5}
{"at":0.25,"quit":true}
{"at":0.5,"touch":"end"})"),
        "");
    // 0.25 s is frame 15, and the usual extra second is not added after a quit.
    EXPECT_EQ(host_->getFrame(), 15u);
    EXPECT_EQ(probe_.ofKind("begin").size(), 1u) << "a touch in the quit's frame still plays";
    EXPECT_TRUE(probe_.ofKind("end").empty());
}

TEST_F(ScriptRunnerTest, TouchWithoutAPoint_StaysWhereTheTouchLastWas)
{
    // The button hides itself and moves away on touch begin; the end still lands where the begin did.
    ASSERT_EQ(play(R"({"at":0.1,"touch":"begin","node":["probe","button"]}
{"at":0.2,"touch":"move"}
{"at":0.3,"touch":"end"})"),
        "");
    ASSERT_EQ(probe_.received.size(), 3u);
    for (const auto& item : probe_.received) {
        // (150, 150) is the middle of the button as it stood at the begin. Looking the node up
        // again would give a point near its new place instead.
        EXPECT_EQ(item.point, engine::Vec2(150, 150)) << item.what;
    }
}

TEST_F(ScriptRunnerTest, TwoFingers_EachStaysWhereItLastWas_AndADragKeepsItsFinger)
{
    // A touch without an id is finger 0. Finger 1 stays put while finger 0 moves, so a single
    // remembered point for all fingers would fail here.
    ASSERT_EQ(play(R"({"at":0.1,"touch":"begin","x":10,"y":20}
{"at":0.1,"touch":"begin","id":1,"x":500,"y":600}
{"at":0.2,"touch":"move","x":30,"y":40}
{"at":0.3,"touch":"end","id":1}
{"at":0.3,"touch":"end"}
{"at":0.4,"drag":{"from":[1,2],"to":[3,4],"seconds":0},"id":2})"),
        "");
    std::vector<std::pair<int, engine::Vec2>> fingers;
    for (const auto& item : probe_.received) {
        fingers.emplace_back(item.finger, item.point);
    }
    // The drag of zero seconds still gives all three phases: a begin at its start, one move to its
    // target and an end there.
    EXPECT_EQ(fingers,
        (std::vector<std::pair<int, engine::Vec2>> { { 0, { 10, 20 } }, { 1, { 500, 600 } }, { 0, { 30, 40 } },
            { 1, { 500, 600 } }, { 0, { 30, 40 } }, { 2, { 1, 2 } }, { 2, { 3, 4 } }, { 2, { 3, 4 } } }));
}

TEST_F(ScriptRunnerTest, DragBeginsThenMovesEveryFrameThenEndsAtItsTarget)
{
    ASSERT_EQ(play(R"({"at":0.5,"drag":{"from":[100,100],"to":[160,400],"seconds":0.1}})"), "");
    const auto begins = probe_.ofKind("begin");
    const auto moves = probe_.ofKind("move");
    const auto ends = probe_.ofKind("end");
    ASSERT_EQ(begins.size(), 1u);
    // 0.1 s is six frames, 31 to 36, and x grows by 60 / 6 = 10 on each. The end shares frame 36
    // with the last move.
    ASSERT_EQ(moves.size(), 6u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(begins[0].frame, 30u);
    EXPECT_EQ(begins[0].point, engine::Vec2(100, 100));
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].frame, 31u + i);
        EXPECT_NEAR(moves[i].point.x, 100 + 10.0f * float(i + 1), 1e-3);
    }
    // The steps between may carry rounding errors, but the last move must hit the target exactly.
    EXPECT_EQ(moves.back().point, engine::Vec2(160, 400));
    EXPECT_EQ(ends[0].frame, 36u);
    EXPECT_EQ(ends[0].point, engine::Vec2(160, 400));
}

TEST_F(ScriptRunnerTest, DragTakesNodesAndPictures_AsItsEnds)
{
    // The path ["button"] leaves out the layer above it, so a path need not start at the top. The
    // picture gives its own position as the point.
    ASSERT_EQ(play(R"({"at":0.1,"drag":{"from":["button"],"to":{"texture":"probe/picture.png"},"seconds":0}})"), "");
    ASSERT_EQ(probe_.received.size(), 3u);
    EXPECT_EQ(probe_.received[0].point, engine::Vec2(150, 150));
    EXPECT_EQ(probe_.received[2].what, "end");
    EXPECT_EQ(probe_.received[2].point, engine::Vec2(400, 400));
}

TEST_F(ScriptRunnerTest, MissingTarget_StopsTheRunAtItsLine)
{
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        { R"({"at":0.2,"touch":"begin","node":["probe","nope"]})", R"(probe.jsonl:2: no node at ["probe","nope"])" },
        { R"({"at":0.2,"touch":"end","texture":"other.png"})",
            R"(probe.jsonl:2: no visible node shows {"texture":"other.png"})" },
        { R"({"at":0.2,"drag":{"from":[1,1],"to":["x"],"seconds":1}})", R"(probe.jsonl:2: no node at ["x"])" },
    };
    for (const auto& testCase : cases) {
        // Each case needs a fresh host, as the frame count and the scene would carry over from the
        // last one. The list is cleared in between because the probe is not rebuilt.
        TearDown();
        probe_.received.clear();
        SetUp();
        EXPECT_EQ(
            play(std::string("{\"at\":0.1,\"key\":\"back\"}\n") + testCase.line + "\n{\"at\":0.3,\"key\":\"back\"}"),
            testCase.error);
        EXPECT_EQ(probe_.ofKind("key").size(), 1u) << "the run stops at the bad line";
        // 0.2 s is frame 12. The drag's missing target is found there too, when the drag starts,
        // not a second later when it would end.
        EXPECT_LT(host_->getFrame(), 13u);
    }
}

TEST_F(ScriptRunnerTest, HooksPlayBeforeTheirFrame_DumpsAfterIt)
{
    const std::string folder = scratchFolder("runner-dump");
    ASSERT_EQ(play(R"({"at":0.5,"background":true}
{"at":0.6,"foreground":true}
{"at":0.7,"banner":true}
{"at":0.7,"dump":")"
                  + folder + R"(/state.json"})"),
        "");
    ASSERT_EQ(probe_.received.size(), 3u);
    EXPECT_EQ(probe_.received[0].what, "background");
    EXPECT_EQ(probe_.received[1].what, "foreground");
    EXPECT_EQ(probe_.received[2].what, "banner");

    std::ifstream file(folder + "/state.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    host::JsonError error;
    const auto dump = host::JsonReader::parse(text, error);
    ASSERT_TRUE(dump) << error.message;
    // 0.7 s is frame 42. The dump is written once that frame has run, so it counts the banner
    // played just before it.
    EXPECT_EQ(dump->find("frame")->asNumber(), 42);
    EXPECT_DOUBLE_EQ(dump->find("time")->asNumber(), 0.7);
    EXPECT_EQ(dump->find("game")->find("received")->asNumber(), 3) << "the banner of the same frame is in the dump";
}

TEST(RunHeadless, MalformedLine_IsReportedBeforeAnythingPlays)
{
    const std::string folder = scratchFolder("run-malformed");
    const std::string scriptPath = folder + "/bad.jsonl";
    // The first line is good and due at once, so early.json would appear if lines were checked
    // only as they play. The unnamed stream closes at the end of the statement, which completes
    // the file before it is read.
    std::ofstream(scriptPath) << "{\"at\":0,\"dump\":\"" << folder << "/early.json\"}\n{\"at\":1,\"touch\":\"hold\"}\n";
    host::HostOptions options;
    testing::internal::CaptureStderr();
    EXPECT_NE(host::runHeadless(options, scriptPath), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(scriptPath + ":2: "), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(folder + "/early.json"));
}

TEST(RunHeadless, PlaysTheScriptAndWritesItsFiles)
{
    const std::string folder = scratchFolder("run-good");
    const std::string scriptPath = folder + "/good.jsonl";
    // The folder "out" does not exist yet, so the run has to create it.
    std::ofstream(scriptPath) << "{\"at\":0.1,\"shot\":\"" << folder << "/out/a.png\"}\n{\"at\":0.1,\"dump\":\""
                              << folder << "/out/a.json\"}\n{\"at\":0.2,\"quit\":true}\n";
    host::HostOptions options;
    options.windowSize = { 64, 96 };
    options.seed = 5;
    testing::internal::CaptureStdout();
    EXPECT_EQ(host::runHeadless(options, scriptPath), 0);
    // The run lists the files it wrote on the standard output.
    const std::string listed = testing::internal::GetCapturedStdout();
    EXPECT_NE(listed.find(folder + "/out/a.png"), std::string::npos) << listed;
    auto* shot = engine::Image::create();
    ASSERT_TRUE(shot->initWithImageFile(folder + "/out/a.png"));
    EXPECT_EQ(shot->getWidth(), 64);
    EXPECT_EQ(shot->getHeight(), 96);
    // Byte 3 is the alpha of the first pixel.
    EXPECT_EQ(shot->getData()[3], 255) << "shots are opaque";
    // Frees the image, which create left to the pool; shot must not be used after this.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(std::filesystem::exists(folder + "/out/a.json"));
}

TEST_F(ScriptRunnerTest, HugeNodeName_IsQuotedAsAShortPrefix)
{
    const std::string error = play(R"({"at":0.1,"touch":"begin","node":[")" + std::string(300000, 'n') + "\"]}");
    // The name alone is 300000 bytes, so the message must clip it. The test's own output is cut as
    // well, to keep a failure readable.
    EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
    EXPECT_NE(error.find("no node at [\"nnn"), std::string::npos) << error.substr(0, 300);
}

namespace {

// What stands where a shot or a dump is to go, and is not a regular file.
enum class Occupant { Fifo, Folder, Link };

struct OccupiedCase {
    const char* event;
    Occupant occupant;
};

void PrintTo(const OccupiedCase& testCase, std::ostream* out)
{
    // Indexed by the enum's value, so the names must keep the order of Occupant.
    static const char* const names[] = { "Fifo", "Folder", "Link" };
    *out << testCase.event << "On" << names[int(testCase.occupant)];
}

// Puts the obstacle at the path and returns the file type it must still have after the run.
std::filesystem::file_type place(Occupant occupant, const std::string& path)
{
    switch (occupant) {
    case Occupant::Fifo:
        // Opening a FIFO for writing waits for a reader, and there is none: a runner that opened
        // the target before checking its type would hang.
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
        return std::filesystem::file_type::fifo;
    case Occupant::Folder:
        std::filesystem::create_directory(path);
        return std::filesystem::file_type::directory;
    case Occupant::Link:
        // The link leads to a regular file, so the refusal has to look at the link itself and not
        // at what it points to.
        std::ofstream(path + ".real") << "kept";
        std::filesystem::create_symlink(path + ".real", path);
        return std::filesystem::file_type::symlink;
    }
    return std::filesystem::file_type::none;
}

// The fixture already derives from gtest's Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class OccupiedTargetTest : public ScriptRunnerTest, public ::testing::WithParamInterface<OccupiedCase> { };

} // namespace

TEST_P(OccupiedTargetTest, IsRefusedAndLeftAsItWas_WhenNotARegularFile)
{
    // A folder of each case's own, as CTest runs the cases side by side.
    const std::string target = scratchFolder("runner-occupied-" + ::testing::PrintToString(GetParam())) + "/target";
    const auto type = place(GetParam().occupant, target);

    const std::string error = play(
        std::string(R"({"at":0.1,")") + GetParam().event + R"(":")" + target + "\"}\n{\"at\":0.2,\"quit\":true}");
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    // symlink_status does not follow links. With status, a link would be reported as the regular
    // file behind it.
    EXPECT_EQ(std::filesystem::symlink_status(target).type(), type);
}

INSTANTIATE_TEST_SUITE_P(Targets, OccupiedTargetTest,
    ::testing::Values(OccupiedCase { "shot", Occupant::Fifo }, OccupiedCase { "dump", Occupant::Fifo },
        OccupiedCase { "shot", Occupant::Folder }, OccupiedCase { "dump", Occupant::Folder },
        OccupiedCase { "shot", Occupant::Link }, OccupiedCase { "dump", Occupant::Link }),
    ::testing::PrintToStringParamName());

namespace {

// A disk that takes only a few bytes more a file: writes beyond the limit fail with EFBIG, as on a full disk.
class FullDisk {
public:
    // The signal goes first: by default SIGXFSZ ends the process, and only when it is ignored does
    // the write fail with an error the runner can report.
    explicit FullDisk(rlim_t bytes)
    {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk()
    {
        // Undone in reverse, so that the signal stays ignored for as long as the low limit holds.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    // A copy would restore the limit and the signal a second time, perhaps in the middle of
    // another object's life.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_ {};
    void (*previousSignal_)(int) = nullptr;
};

class FullDiskTest : public ScriptRunnerTest, public ::testing::WithParamInterface<const char*> { };

std::string contentsOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

} // namespace

// The parameter serves as the event's key in the script, as part of the folder's name and as the
// word expected in the error.
TEST_P(FullDiskTest, LeavesTheEarlierFileWholeAndNoTemporaryFile_WhenTheWriteFails)
{
    const std::string folder = scratchFolder(std::string("runner-full-disk-") + GetParam());
    const std::string target = folder + "/out";
    const std::string line = std::string(R"({"at":0.1,")") + GetParam() + R"(":")" + target + "\"}";
    ASSERT_EQ(play(line), "");
    const std::string earlier = contentsOf(target);
    // The same output is written again under a limit of 64 bytes, so it has to be longer than that
    // or the second write would succeed.
    ASSERT_GT(earlier.size(), 64u);

    // A new host starts again from frame 0, so the same line plays as it did the first time.
    TearDown();
    SetUp();
    std::string error;
    {
        // The limit holds for the whole process, gtest's own files included, so it covers the run
        // and nothing else.
        const FullDisk disk(64);
        error = play(line);
    }
    EXPECT_NE(error.find("cannot write the " + std::string(GetParam())), std::string::npos) << error;
    EXPECT_EQ(contentsOf(target), earlier);
    // The one entry left is the target itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "the temporary file is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Files, FullDiskTest, ::testing::Values("shot", "dump"), [](const auto& info) { return std::string(info.param); });
