/*
 * Drives a three-page shelf through its preview scroll, page swipes and finger drags, then reads
 * the strip's x, the dot colours and the recorded hooks. A page is 768 points wide, so page n
 * rests at x = -768 * n. The shelf enters with the first frame stepped, so page count and scale
 * are set before that; openShelf then waits out the preview before touches are sent.
 */
#include "tests/game/FrameworkShelfFixture.h"

#include <gtest/gtest.h>

using engine::Vec2;

namespace {

using FrameworkPageTest = FrameworkShelfTest;

constexpr Vec2 kTableTop { 400, 180 };

const engine::Color3B kWhite = engine::Color3B::white();
constexpr engine::Color3B kGrey { 166, 166, 166 };

TEST_F(FrameworkPageTest, Preview_ScrollsFromTheLastPageToTheFirstIn3Seconds)
{
    // The preview starts two pages to the left, at -2 * 768 = -1536, and the first frame already
    // moves the strip off it.
    stepFrames(1);
    EXPECT_GT(strip()->getPositionX(), -1536);
    // 1 + 178 frames leave one of the 180 to go, so a preview that ends a frame early fails here.
    stepFrames(kPreviewFrames - 2);
    EXPECT_LT(strip()->getPositionX(), 0);
    stepFrames(1);
    EXPECT_EQ(strip()->getPositionX(), 0);

    EXPECT_EQ(dotColours(), (std::vector<engine::Color3B> { kWhite, kGrey, kGrey }));
    engine::Node* dots = dotsLayer();
    // 0.5 + 0.4 + 0.0667 = 0.9667, so three dots 20 apart span 58 points and the centred row
    // starts at (768 - 58) / 2 = 355.
    const float scale = 0.5f + 1 / 2.5f + 1.0f / 15;
    EXPECT_FLOAT_EQ(dots->getChildren()[0]->getScale(), scale);
    EXPECT_FLOAT_EQ(dots->getChildren()[1]->getPositionX(), 20 * scale);
    EXPECT_FLOAT_EQ(dots->getPositionX(), (768 - 3 * 20 * scale) / 2);
}

struct SnapCase {
    const char* label;
    std::vector<float> earlierSwipes;
    float swipe; // finger travel of the last swipe, in points
    int page;
    bool pageHook;
};
void PrintTo(const SnapCase& sample, std::ostream* out) { *out << sample.label; }

class FrameworkSnapTest : public FrameworkShelfTest, public ::testing::WithParamInterface<SnapCase> {
protected:
    // On the table top, which never leaves the shelf and is never dragged.
    void swipe(float dx)
    {
        touchBegin(kTableTop);
        touchMove(kTableTop + Vec2(dx, 0));
        touchEnd();
        stepFrames(kSnapFrames);
    }
};

TEST_P(FrameworkSnapTest, Release_SnapsOrSpringsBackAtTheThresholds)
{
    const SnapCase& sample = GetParam();
    openShelf();
    for (float dx : sample.earlierSwipes) {
        swipe(dx);
    }
    // Earlier swipes may have recorded page hooks of their own, so just the growth over the last
    // swipe counts.
    const size_t hooksBefore = shelf().hooks.size();
    swipe(sample.swipe);
    EXPECT_EQ(shelf().getCurrentPage(), sample.page);
    EXPECT_EQ(strip()->getPositionX(), -768.0f * float(sample.page));
    EXPECT_EQ(shelf().hooks.size() - hooksBefore, sample.pageHook ? 1u : 0u);
    std::vector<engine::Color3B> dots(3, kGrey);
    dots[size_t(sample.page)] = kWhite;
    EXPECT_EQ(dotColours(), dots);
}

// Leftwards a swipe must carry the strip more than 109 points past a page, rightwards more than 114.
INSTANTIATE_TEST_SUITE_P(Swipes, FrameworkSnapTest,
    ::testing::Values(SnapCase { "Left109SpringsBack", {}, -109, 0, false },
        SnapCase { "Left110Snaps", {}, -110, 1, true }, SnapCase { "Right114SpringsBack", { -110 }, 114, 1, false },
        SnapCase { "Right115Snaps", { -110 }, 115, 0, true }, SnapCase { "PastTheFirstPage", {}, 60, 0, false },
        SnapCase { "PastTheLastPage", { -110, -110 }, -60, 2, false }),
    [](const auto& info) { return std::string(info.param.label); });

struct ScrollCase {
    const char* label;
    float uiScale;
    std::vector<float> moves; // finger x offsets from where it began, one frame each
    float stripX;
};
void PrintTo(const ScrollCase& sample, std::ostream* out) { *out << sample.label; }

class FrameworkScrollTest : public FrameworkShelfTest, public ::testing::WithParamInterface<ScrollCase> { };

// The five points are measured from where the finger began: 3 and 5 leave the strip still, then 8
// moves it the full 8. At scale 2 the strip's parent doubles its coordinates, so 8 finger points
// are 4 of the strip's.
TEST_P(FrameworkScrollTest, FingerMoves_ScrollOnlyBeyondFivePoints)
{
    const ScrollCase& sample = GetParam();
    ui().setScale(sample.uiScale);
    openShelf();
    touchBegin(kTableTop);
    for (float dx : sample.moves) {
        touchMove(kTableTop + Vec2(dx, 0));
    }
    EXPECT_FLOAT_EQ(strip()->getPositionX(), sample.stripX);
}

INSTANTIATE_TEST_SUITE_P(Moves, FrameworkScrollTest,
    ::testing::Values(ScrollCase { "FivePointsStay", 1, { 5 }, 0 }, ScrollCase { "SixPointsMove", 1, { 6 }, 6 },
        ScrollCase { "SmallMovesAddUp", 1, { 3, 5, 8 }, 8 }, ScrollCase { "SlowDragInSteps", 1, { 6, 10, 13 }, 13 },
        ScrollCase { "ScaledShelfMovesLess", 2, { 8 }, 4 }),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FrameworkPageTest, OnePageShelf_HasNoPreviewNoDotsAndNoScroll)
{
    // Replaces the fixture's three pages, and has to come before the first frame.
    shelf().setPageMaxNum(1);
    openShelf();
    EXPECT_EQ(dotsLayer(), nullptr);
    touchBegin(kTableTop);
    touchMove(kTableTop + Vec2(-200, 0));
    touchEnd();
    stepFrames(kSnapFrames);
    EXPECT_EQ(strip()->getPositionX(), 0);
    EXPECT_TRUE(shelf().hooks.empty());
}

} // namespace
