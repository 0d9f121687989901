/*
 * Feeds argument lists to the desktop command line and checks the values that land in the two
 * option structs, the help text and the refusals. The parser is built over the structs, so they
 * are declared first and outlive it. parseCommandLine returns nothing when the program should go
 * on, and otherwise an exit code: 0 after help, 2 after a refusal.
 */
#include "hosts/desktop/DesktopOptions.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

namespace host {
namespace {

TEST(DesktopCommandLine, ReadsTheWindowChecks_AndHelpListsOnlyTheDesktopsOptions)
{
    HostOptions options;
    DesktopOptions desktop;
    auto app = makeDesktopCommandLine(options, desktop);
    // Mixes the `--name=value` and `--name value` forms. The two options for a picture and a dump
    // take two values each, a time and then a path.
    ASSERT_FALSE(parseCommandLine(*app,
        { "--size=768x1024", "--record", "r.jsonl", "--screenshot-after", "5", "shot.png", "--dump-after", "5.5",
            "d.json", "--quit-after=6" }));
    EXPECT_EQ(options.windowSize, engine::Size(768, 1024));
    EXPECT_EQ(options.recordPath, "r.jsonl");
    EXPECT_EQ(desktop.screenshotAfter, 5.0);
    EXPECT_EQ(desktop.screenshotPath, "shot.png");
    EXPECT_EQ(desktop.dumpAfter, 5.5);
    EXPECT_EQ(desktop.dumpPath, "d.json");
    EXPECT_EQ(desktop.quitAfter, 6.0);

    HostOptions helpOptions;
    DesktopOptions helpDesktop;
    auto helpApp = makeDesktopCommandLine(helpOptions, helpDesktop);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(parseCommandLine(*helpApp, { "--help" }), 0);
    const std::string help = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(help.find("--record"), std::string::npos);
    EXPECT_NE(help.find("--screenshot-after"), std::string::npos);
    EXPECT_EQ(help.find("--script"), std::string::npos);
}

TEST(DesktopCommandLine, RefusesHeadlessOptionsAndBadTimes)
{
    // In turn: an option the desktop doesn't have, a negative time, a missing path, and a time
    // that is no number. Each list starts with the option at fault, so args[0] must appear in the
    // error text.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> { { "--script", "s.jsonl" },
             { "--quit-after", "-1" }, { "--screenshot-after", "5" }, { "--dump-after", "soon", "d.json" } }) {
        HostOptions options;
        DesktopOptions desktop;
        auto app = makeDesktopCommandLine(options, desktop);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(parseCommandLine(*app, args), 2) << args[0];
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(args[0]), std::string::npos) << args[0];
    }
}

} // namespace
} // namespace host
