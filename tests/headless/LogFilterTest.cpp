/*
 * Checks which log lines a filter parsed from an option string shows, and that a list with an
 * empty tag gives no filter at all.
 */
#include "hosts/common/LogFilter.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct FilterCase {
    const char* name;
    const char* option;
    engine::LogLine line;
    bool shown;
};

void PrintTo(const FilterCase& sample, std::ostream* out) { *out << sample.name; }

class LogFilterShows : public ::testing::TestWithParam<FilterCase> { };

TEST_P(LogFilterShows, WhatTheOptionAsks)
{
    const std::optional<LogFilter> filter = LogFilter::parse(GetParam().option);
    // Must stop the test here, as the next line dereferences the optional.
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->shows(GetParam().line), GetParam().shown);
}

// The text starts with IMAGE, yet the line is expected to show under "AUDIO" too: a warning's
// priority outweighs the tags.
const engine::LogLine kWarning { engine::LogPriority::Warn, "glimmerade", "IMAGE: cannot find x.png" };
const engine::LogLine kDiagnostic { engine::LogPriority::Debug, "glimmerade", "decodePage Run###" };
// DEMO comes from the message up to its colon, while the line's own tag is another word. Either
// can match the option.
const engine::LogLine kTaggedDiagnostic { engine::LogPriority::Debug, "glimmerade", "DEMO: hop 1" };
const engine::LogLine kOwnTag { engine::LogPriority::Debug, "main", "glimmerade_app_init" };

INSTANTIATE_TEST_SUITE_P(Lines, LogFilterShows,
    ::testing::Values(FilterCase { "warningByDefault", "", kWarning, true },
        FilterCase { "diagnosticHiddenByDefault", "", kDiagnostic, false },
        FilterCase { "everythingWithAll", "all", kDiagnostic, true },
        FilterCase { "theWordBeforeTheColon", "AUDIO,DEMO", kTaggedDiagnostic, true },
        FilterCase { "theLinesOwnTag", "main", kOwnTag, true },
        FilterCase { "otherTagsStayHidden", "AUDIO", kTaggedDiagnostic, false },
        FilterCase { "warningsWhateverTheTags", "AUDIO", kWarning, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogFilter, RefusesAnEmptyTag)
{
    // Covers an empty tag at the start, at the end, in the middle and on both sides of a comma.
    // The wholly empty option is different: it parses, and gives the default filter.
    for (const char* option : { ",", "IMAGE,", ",IMAGE", "IMAGE,,AUDIO" }) {
        EXPECT_FALSE(LogFilter::parse(option)) << option;
    }
}

} // namespace
} // namespace host
