#include "hosts/desktop/WindowFit.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct FitCase {
    const char* name;
    int gameWidth, gameHeight, usableWidth, usableHeight;
    int width, height;
};

void PrintTo(const FitCase& sample, std::ostream* out) { *out << sample.name; }

class FitWindowToScreen : public ::testing::TestWithParam<FitCase> { };

TEST_P(FitWindowToScreen, KeepsTheGamesShape_WhenItMustShrink)
{
    const FitCase& sample = GetParam();
    const PixelRect fitted
        = fitWindowToScreen(sample.gameWidth, sample.gameHeight, sample.usableWidth, sample.usableHeight);
    EXPECT_EQ(fitted.width, sample.width);
    EXPECT_EQ(fitted.height, sample.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitWindowToScreen,
    ::testing::Values(FitCase { "fits", 576, 768, 1920, 1050, 576, 768 },
        FitCase { "phoneOnALowScreen", 1080, 1920, 1280, 1000, 562, 1000 },
        FitCase { "tooWide", 2000, 500, 1000, 1000, 1000, 250 },
        FitCase { "noScreenKnown", 1080, 1920, 0, 0, 1080, 1920 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, CentresTheFrame_WithBarsOnTheLongerSides)
{
    const PixelRect same = letterbox(576, 768, 576, 768);
    EXPECT_EQ(same.x, 0);
    EXPECT_EQ(same.y, 0);
    EXPECT_EQ(same.width, 576);
    EXPECT_EQ(same.height, 768);

    const PixelRect wide = letterbox(576, 768, 1000, 768);
    EXPECT_EQ(wide.x, 212);
    EXPECT_EQ(wide.width, 576);
    EXPECT_EQ(wide.height, 768);

    const PixelRect tall = letterbox(576, 768, 288, 1000);
    EXPECT_EQ(tall.y, 308);
    EXPECT_EQ(tall.width, 288);
    EXPECT_EQ(tall.height, 384);
}

TEST(WindowToGame, MapsThroughTheLetterboxAndTheDisplayDensity)
{
    // Unscaled: y flips, nothing else.
    engine::Vec2 point = windowToGame(10, 20, 576, 768, 576, 768, 576, 768);
    EXPECT_FLOAT_EQ(point.x, 10);
    EXPECT_FLOAT_EQ(point.y, 748);

    // A window twice as wide as the game's shape: bars left and right; the bar's edge is the game's left edge.
    point = windowToGame(212, 0, 1000, 768, 1000, 768, 576, 768);
    EXPECT_FLOAT_EQ(point.x, 0);
    EXPECT_FLOAT_EQ(point.y, 768);

    // A high-density display: the window is 288 x 384 units over 576 x 768 pixels, the game 576 x 768.
    point = windowToGame(144, 192, 288, 384, 576, 768, 576, 768);
    EXPECT_FLOAT_EQ(point.x, 288);
    EXPECT_FLOAT_EQ(point.y, 384);

    // Half the window's size: each unit is two of the game's points.
    point = windowToGame(100, 100, 288, 384, 288, 384, 576, 768);
    EXPECT_FLOAT_EQ(point.x, 200);
    EXPECT_FLOAT_EQ(point.y, 568);
}

} // namespace
} // namespace host
