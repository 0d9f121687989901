/*
 * Runs the headless command line parser on argument lists and checks the options it fills in, the
 * exit code it asks for and the text it prints. The tests go through parseHeadless, which joins
 * both output streams so that help and refusals can be searched as one string. An empty exit code
 * means the program may go on, 0 that help was asked for, and 2 that the arguments were refused.
 */
#include "hosts/common/HostOptions.h"

#include "hosts/headless/HeadlessCommandLine.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

namespace host {
namespace {

// The command line parsed, and the exit code it stopped with (none: go on).
struct Parsed {
    HostOptions options;
    std::optional<int> exitCode;
    std::string help;
};

Parsed parseHeadless(const std::vector<std::string>& args)
{
    Parsed parsed;
    // The parser is built over parsed.options and fills that same object, so both must stay alive
    // until parsing is done.
    const auto app = makeHeadlessCommandLine("glimmerade-headless", parsed.options);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    parsed.exitCode = parseCommandLine(*app, args);
    // Both captures have to be ended here: gtest allows one capture per stream at a time, so the
    // next call would abort otherwise.
    parsed.help = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(HeadlessCommandLine, ReadsEveryOption_InBothSpellings)
{
    // Mixes "--name=value" with "--name value". The -42 stands alone on purpose: a value that
    // starts with a minus must not be taken for an option.
    const Parsed parsed = parseHeadless({ "--size=768x1024", "--assets", "a", "--seed", "-42", "--pictures=p",
        "--script", "s.jsonl", "--log", "IMAGE,main", "--demo=hop" });
    ASSERT_FALSE(parsed.exitCode) << parsed.help;
    EXPECT_EQ(parsed.options.windowSize, engine::Size(768, 1024));
    EXPECT_EQ(parsed.options.assetDir, "a");
    EXPECT_EQ(parsed.options.seed, -42);
    EXPECT_EQ(parsed.options.picturesDir, "p");
    EXPECT_EQ(parsed.options.scriptPath, "s.jsonl");
    EXPECT_EQ(parsed.options.log, "IMAGE,main");
    EXPECT_EQ(parsed.options.demo, "hop");
}

TEST(HeadlessCommandLine, DefaultsToTheDesktopWindow_WithTheRealClock)
{
    const Parsed parsed = parseHeadless({ "--script", "s.jsonl" });
    ASSERT_FALSE(parsed.exitCode);
    EXPECT_EQ(parsed.options.windowSize, engine::Size(576, 768));
    EXPECT_FALSE(parsed.options.seed);
}

TEST(HeadlessCommandLine, HelpListsOnlyWhatThisProgramDoes)
{
    const Parsed parsed = parseHeadless({ "--help" });
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_NE(parsed.help.find("--script"), std::string::npos);
    EXPECT_NE(parsed.help.find("--size"), std::string::npos);
    // This program refuses --record as unknown (see the desktopOnly case), so its help must not
    // offer it.
    EXPECT_EQ(parsed.help.find("--record"), std::string::npos);
    EXPECT_EQ(parsed.help.find("--screenshot-after"), std::string::npos);
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    /// What the refusal must say.
    const char* says;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedCase.
void PrintTo(const RefusedCase& sample, std::ostream* out) { *out << sample.name; }

class HeadlessCommandLineRefuses : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(HeadlessCommandLineRefuses, WithExitCode2_NamingWhatItRefused)
{
    std::vector<std::string> args = GetParam().args;
    // A valid script is added so that a missing one cannot be the reason for the refusal. It goes
    // last, which leaves the pairs in the case's own arguments together.
    args.insert(args.end(), { "--script", "s.jsonl" });
    const Parsed parsed = parseHeadless(args);
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_NE(parsed.help.find(GetParam().says), std::string::npos) << parsed.help;
}

// Each case holds one bad argument, and its last field is the value or option name the message
// must repeat. The case names become test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(BadArguments, HeadlessCommandLineRefuses,
    ::testing::Values(RefusedCase { "sizeWithoutCross", { "--size", "768" }, "WxH" },
        RefusedCase { "sizeZero", { "--size", "0x10" }, "0x10" },
        RefusedCase { "sizeNegative", { "--size=10x-1" }, "10x-1" },
        RefusedCase { "sizeHuge", { "--size", "10x99999" }, "10x99999" },
        RefusedCase { "sizeTrailing", { "--size", "10x10x" }, "10x10x" },
        RefusedCase { "seedFraction", { "--seed", "1.5" }, "--seed" },
        RefusedCase { "demoUnknown", { "--demo", "chess" }, "chess" },
        RefusedCase { "logEmptyTag", { "--log", "IMAGE,,AUDIO" }, "--log" },
        RefusedCase { "unknownOption", { "--bogus" }, "--bogus" },
        RefusedCase { "unknownWithValue", { "--frobnicate", "1" }, "--frobnicate" },
        RefusedCase { "desktopOnly", { "--record", "r.jsonl" }, "--record" },
        RefusedCase { "looseWord", { "loose" }, "loose" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessCommandLine, WantsAScript)
{
    // The size is valid, so only the missing script can lead to the 2.
    const Parsed parsed = parseHeadless({ "--size", "10x10" });
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_NE(parsed.help.find("--script"), std::string::npos);
}

} // namespace
} // namespace host
