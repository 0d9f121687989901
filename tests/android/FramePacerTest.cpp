/*
 * Tests how display frame times become game time handed out in whole intervals. The parameterised
 * test feeds a pacer one timestamp after another and compares the game frames run at each; a
 * separate test covers a restart after a long absence.
 */
#include "hosts/android/FramePacer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kInterval = 1.0 / 60.0;

struct PacingCase {
    std::string name;
    /// Nanoseconds from one display frame to the next, the first frame at 0.
    std::vector<int64_t> gaps;
    /// Game frames run at each display frame, the first one included.
    std::vector<int> expectedFrames;
};

void PrintTo(const PacingCase& pacing, std::ostream* out) { *out << pacing.name; }

class FramePacerTest : public testing::TestWithParam<PacingCase> { };

TEST_P(FramePacerTest, RunsWholeIntervals_WhenDisplayFramesArrive)
{
    const PacingCase& pacing = GetParam();
    host::FramePacer pacer;
    int64_t now = 123'000'000'000;
    // Dividing by the interval and adding a half rounds to the nearest count, so a quotient of
    // 1.9999 counts as 2 and not 1.
    std::vector<int> frames { int(pacer.advance(now, kInterval) / kInterval + 0.5) };
    for (const int64_t gap : pacing.gaps) {
        now += gap;
        const double seconds = pacer.advance(now, kInterval);
        EXPECT_DOUBLE_EQ(seconds, kInterval * int(seconds / kInterval + 0.5)) << "whole intervals only";
        frames.push_back(int(seconds / kInterval + 0.5));
    }
    EXPECT_EQ(frames, pacing.expectedFrames);
}

// At 90 Hz the gaps add up to 0.67, 1.33, 2 and 2.67 intervals, so the frames run are 0, 1, 1 and
// 0 after the first. The third sum, 33'333'333 ns, is a fraction of a nanosecond short of two
// intervals and must still count. The stall spans 120 intervals but runs 4, and the next gap runs
// 1, so the rest is not carried over. After a step back, time counts on from the earlier reading.
INSTANTIATE_TEST_SUITE_P(Displays, FramePacerTest,
    testing::Values(PacingCase { "at60Hz", { 16'666'667, 16'666'667, 16'666'666, 16'666'667 }, { 1, 1, 1, 1, 1 } },
        PacingCase { "at120Hz", { 8'333'333, 8'333'334, 8'333'333, 8'333'334 }, { 1, 0, 1, 0, 1 } },
        PacingCase { "at90Hz", { 11'111'111, 11'111'111, 11'111'111, 11'111'111 }, { 1, 0, 1, 1, 0 } },
        PacingCase { "aLateFrame", { 16'666'667, 33'333'333, 16'666'667 }, { 1, 1, 2, 1 } },
        PacingCase { "aStallDropsWhatIsBeyondFourFrames", { 2'000'000'000, 16'666'667 }, { 1, 4, 1 } },
        PacingCase { "aClockThatStepsBack", { -50'000'000, 16'666'667 }, { 1, 0, 1 } }),
    [](const testing::TestParamInfo<PacingCase>& info) { return info.param.name; });

TEST(FramePacer, RunsOneInterval_WhenRestartedAfterTimeAway)
{
    host::FramePacer pacer;
    pacer.advance(0, kInterval);
    pacer.restart();
    // The minute away yields a single interval, not the four that a stall would give.
    EXPECT_DOUBLE_EQ(pacer.advance(60'000'000'000, kInterval), kInterval);
    EXPECT_DOUBLE_EQ(pacer.advance(60'016'666'667, kInterval), kInterval);
}

} // namespace
