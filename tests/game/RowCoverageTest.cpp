/*
 * Checks RowCoverage against a plain grid of booleans. Random rectangles go into both, and the
 * runs handed back by takeRuns must rebuild the grid exactly, in order and without touching or
 * overlapping. One object serves many batches, with a reset before each.
 */
#include "game/paint/RowCoverage.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

class RowCoverageWidth : public ::testing::TestWithParam<int> { };

// Widths around the 64-pixel words: runs that end on a word's last bit, cross into the next word or fill the row.
TEST_P(RowCoverageWidth, GivesEachRowsCoveredPixelsAsJoinedRunsOnce_AcrossBatches)
{
    const int width = GetParam();
    constexpr int kRows = 9;
    // Seeded with the width, so a failing case repeats exactly.
    std::mt19937 random { uint32_t(width) };
    RowCoverage coverage;
    for (int batch = 0; batch < 30; ++batch) {
        coverage.reset(kRows, width);
        std::vector<std::vector<bool>> expected(kRows, std::vector<bool>(std::size_t(width)));
        // Zero to five rectangles, so empty batches occur too.
        const int rects = int(random() % 6);
        for (int rect = 0; rect < rects; ++rect) {
            const int first = int(random() % uint32_t(width));
            // Both ends are inclusive, and last stays below the width.
            const int last = first + int(random() % uint32_t(width - first));
            const int firstRow = int(random() % kRows);
            const int lastRow = firstRow + int(random() % uint32_t(kRows - firstRow));
            coverage.cover(firstRow, lastRow, first, last);
            for (int row = firstRow; row <= lastRow; ++row) {
                for (int x = first; x <= last; ++x) {
                    expected[std::size_t(row)][std::size_t(x)] = true;
                }
            }
        }
        std::vector<std::vector<bool>> seen(kRows, std::vector<bool>(std::size_t(width)));
        int64_t lastRow = -1;
        int64_t lastEnd = -2;
        coverage.takeRuns([&](int64_t row, int64_t first, int64_t last) {
            ASSERT_GE(row, lastRow) << "rows ascend";
            if (row == lastRow) {
                // After a run ending at 9 the next may start at 11; one starting at 10 should have
                // been joined.
                ASSERT_GT(first, lastEnd + 1) << "runs of a row are apart, not touching";
            }
            ASSERT_LE(first, last);
            ASSERT_LT(last, width);
            for (int64_t x = first; x <= last; ++x) {
                ASSERT_FALSE(seen[std::size_t(row)][std::size_t(x)]) << "a pixel is handed back once";
                seen[std::size_t(row)][std::size_t(x)] = true;
            }
            lastRow = row;
            lastEnd = last;
        });
        // Finds missing pixels as well as extra ones.
        ASSERT_EQ(seen, expected) << "batch " << batch;
    }
}

// 65 and 130 spill one and two pixels into another word.
INSTANTIATE_TEST_SUITE_P(Widths, RowCoverageWidth, ::testing::Values(1, 63, 64, 65, 128, 130, 200));

TEST(RowCoverage, ResetToAnotherSize_ForgetsWhatWasCoveredBefore)
{
    RowCoverage coverage;
    coverage.reset(4, 100);
    coverage.cover(0, 3, 10, 90);
    // Both sizes hold 400 pixels, so the total alone does not reveal the change.
    coverage.reset(8, 50);
    int runs = 0;
    coverage.takeRuns([&](int64_t, int64_t, int64_t) { ++runs; });
    EXPECT_EQ(runs, 0);
    // The last pixel of the last row.
    coverage.cover(7, 7, 49, 49);
    coverage.takeRuns([&](int64_t row, int64_t first, int64_t last) {
        EXPECT_EQ(row, 7);
        EXPECT_EQ(first, 49);
        EXPECT_EQ(last, 49);
        ++runs;
    });
    // Without this count, a callback that never ran would pass.
    EXPECT_EQ(runs, 1);
}

} // namespace
