/*
 * Feeds literal argument lists to the command-line parser: a full one, an empty one and a table of
 * bad ones. A good list yields the options, a bad one yields an empty result and a message in
 * `error`.
 */
#include "hosts/common/HostOptions.h"

#include <gtest/gtest.h>

using host::parseHostOptions;

TEST(HostOptions, ReadsEveryOption)
{
    std::string error;
    // The "-42" must be read as the seed's value although it starts with a dash.
    const auto options = parseHostOptions({ "--headless", "--size", "768x1024", "--assets", "a", "--seed", "-42",
                                              "--pictures", "p", "--record", "r.jsonl", "--script", "s.jsonl" },
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->windowSize, engine::Size(768, 1024));
    EXPECT_EQ(options->assetDir, "a");
    EXPECT_EQ(options->seed, -42);
    EXPECT_EQ(options->picturesDir, "p");
    EXPECT_EQ(options->recordPath, "r.jsonl");
    EXPECT_EQ(options->scriptPath, "s.jsonl");
}

TEST(HostOptions, DefaultsToTheDesktopWindow_WithTheRealClock)
{
    std::string error;
    const auto options = parseHostOptions({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->windowSize, engine::Size(576, 768));
    // A seed that was not given stays empty, so it can be told from a chosen seed of 0.
    EXPECT_FALSE(options->seed);
    EXPECT_FALSE(options->headless);
}

TEST(HostOptions, RefusesBadArguments)
{
    // The last list uses only options that the first test accepts, so it is refused for how they
    // are put together.
    const std::vector<std::vector<std::string>> cases = {
        { "--size" },
        { "--size", "768" },
        { "--size", "0x10" },
        { "--size", "10x-1" },
        { "--size", "10x99999" },
        { "--size", "10x10x" },
        { "--seed", "1.5" },
        { "--seed", "" },
        { "--demo", "chess" },
        { "--frobnicate", "1" },
        { "loose" },
        { "--size", "10x10", "--headless" },
    };
    for (const auto& args : cases) {
        // Fresh for each case, so a message cannot be left over from the one before.
        std::string error;
        EXPECT_FALSE(parseHostOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}
