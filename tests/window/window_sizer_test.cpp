/*
 * Checks how a picture's ratio and a screen frame together decide window sizes and positions. An
 * opening size goes through naturalSize and then limitedSize, and a size step through
 * multipliedSize and then limitedSize, since the first call of each pair may give a size larger
 * than the screen. The screen's own ratio, 1440 / 877 or about 1.64, decides the limiting side:
 * 16:9 pictures meet its width first, 4:3 pictures its height. Sizes come out in whole pixels,
 * which is why exact comparisons work, and y grows upward.
 */
#include "window/window_sizer.h"

#include <gtest/gtest.h>

namespace {

// A laptop screen minus its panel: the frame the sizing cases are told on.
const Frame kLaptop{0.0, 23.0, 1440.0, 877.0};
constexpr double k169 = 16.0 / 9.0;
constexpr double k43 = 4.0 / 3.0;

// A failure is reported at these lines, not at the caller's; in the table tests the case name
// tells which row it was.
void expectSize(QSizeF actual, double width, double height) {
    EXPECT_EQ(actual.width(), width);
    EXPECT_EQ(actual.height(), height);
}

// natural is the movie's own size and cRatio the ratio it is shown at; the two may disagree, as
// for a 4:3 movie shown as widescreen.
struct SizeCase {
    const char* name;
    QSizeF natural;
    double cRatio;
    double width;
    double height;
};

class OpeningSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(OpeningSize, LimitedNaturalSize) {
    const SizeCase& c = GetParam();
    const WindowSizer sizer(c.cRatio, kLaptop);
    expectSize(sizer.limitedSize(sizer.naturalSize(c.natural)), c.width, c.height);
}

// The width is kept and the height follows the ratio: 640 / (16 / 9) = 360, and 1280 / 2.35 =
// 544.7 becomes 545. Widths under 640 are raised to it, so 320 x 240 opens at 640 x 480. The
// portrait movie ends narrower than that, because the screen's height decides: 877 x 0.5625 =
// 493.3, so 493.
INSTANTIATE_TEST_SUITE_P(
    Table, OpeningSize,
    ::testing::Values(
        SizeCase{"FullHdShrinksToScreenWidth", {1920, 1080}, 1920.0 / 1080.0, 1440, 810},
        SizeCase{"FourThreeMovieAsWidescreen", {640, 480}, k169, 640, 360},
        SizeCase{"TinyMovieWidenedToMinimum", {320, 240}, k43, 640, 480},
        SizeCase{"FallbackSizeFits", {960, 540}, k169, 960, 540},
        SizeCase{"HdFitsAsIs", {1280, 720}, k169, 1280, 720},
        // Taller than the screen: the height side is fitted, then limited by height.
        SizeCase{"PortraitMovieLimitedByHeight", {1080, 1920}, 1080.0 / 1920.0, 493, 877},
        SizeCase{"ScopeRatioKeepsWidth", {1280, 720}, 2.35, 1280, 545}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSizer, FullHdOpensCentred) {
    const WindowSizer sizer(1920.0 / 1080.0, kLaptop);
    const QSizeF size = sizer.limitedSize(sizer.naturalSize({1920, 1080}));
    EXPECT_TRUE(sizer.isMaximumSize(size));
    const QPointF origin = sizer.centeredOrigin(size);
    EXPECT_EQ(origin.x(), 0.0);
    // The height left over is 877 - 810 = 67; half of it goes below the window, on top of the
    // screen's own bottom at 23.
    EXPECT_EQ(origin.y(), 23.0 + 33.5);
}

// A step is worth 16 pixels of width here: 640 + 10 x 16 = 800. Ten steps back return to exactly
// 640 x 360, so stepping up and down does not drift.
TEST(WindowSizer, SizeStepsOfWidescreenOnFourThreeMovie) {
    const WindowSizer sizer(k169, kLaptop);
    QSizeF size = sizer.limitedSize(sizer.naturalSize({640, 480}));
    size = sizer.limitedSize(sizer.multipliedSize(size, 10));
    expectSize(size, 800, 450);
    size = sizer.limitedSize(sizer.multipliedSize(size, -10));
    expectSize(size, 640, 360);
    EXPECT_TRUE(WindowSizer::isMinimumSize(size));
}

// The leading side snaps down to a multiple of 16: 1000 + 16 = 1016 becomes 1008, and 525 + 32 =
// 557 becomes 544. The other side then follows the ratio, 1008 x 9 / 16 = 567 and 544 x 4 / 3 =
// 725.3, so 725.
TEST(WindowSizer, StepsSnapLeadingSideToSixteen) {
    const WindowSizer wide(k169, kLaptop);
    expectSize(wide.multipliedSize({1000, 563}, 1), 1008, 567);
    // A screen wider than the picture makes the height the leading side.
    const WindowSizer tall(k43, kLaptop);
    expectSize(tall.multipliedSize({700, 525}, 2), 725, 544);
}

// Ten steps from 1360 would give 1520; limitedSize cuts that to the screen's 1440 and derives the
// height from it.
TEST(WindowSizer, IncreaseNearScreenEdgeStopsAtMaximum) {
    const WindowSizer sizer(k169, kLaptop);
    const QSizeF size = sizer.limitedSize(sizer.multipliedSize({1360, 765}, 10));
    expectSize(size, 1440, 810);
}

TEST(WindowSizer, MaximumSizeFollowsLimitingSide) {
    expectSize(WindowSizer(k169, kLaptop).maximumSize(), 1440, 810);
    expectSize(WindowSizer(k43, kLaptop).maximumSize(), 1169, 877);
}

// Height shrinks from 720 to 545 and y rises from 200 to 375, which leaves the top at 920. That is
// above the screen's 900, so ratioRect does not pull a window back on screen. A frame that already
// has the ratio comes back unchanged.
TEST(WindowSizer, RatioRectKeepsTopEdge) {
    const WindowSizer scope(2.35, kLaptop);
    const Frame before{100, 200, 1280, 720};
    const Frame after = scope.ratioRect(before);
    EXPECT_EQ(after.width, 1280);
    EXPECT_EQ(after.height, 545);
    EXPECT_EQ(after.maxY(), before.maxY());
    EXPECT_EQ(after.x, 100);
    EXPECT_EQ(WindowSizer(k169, kLaptop).ratioRect(before), before);
}

// The picture is fitted to the view passed in, not to the sizer's screen frame. 1440 / 2.35 gives
// 613 rows, and the bar of (900 - 613) / 2 = 143.5 is rounded to 144.
TEST(WindowSizer, FullViewRectCentresPicture) {
    const Frame letterbox = WindowSizer(2.35, kLaptop).fullViewRect({1440, 900});
    EXPECT_EQ(letterbox, (Frame{0, 144, 1440, 613}));
    const Frame pillarbox = WindowSizer(k43, kLaptop).fullViewRect({1440, 900});
    EXPECT_EQ(pillarbox, (Frame{120, 0, 1200, 900}));
}

TEST(WindowSizer, RealSizeComparesWithNaturalSize) {
    EXPECT_TRUE(WindowSizer::isRealSize({1280, 720}, {1280, 720}));
    EXPECT_FALSE(WindowSizer::isRealSize({1280, 721}, {1280, 720}));
}

// One side reaching the screen's length is enough for a maximum size, and one side beyond it for
// an oversize; a size equal to the screen is not over.
TEST(WindowSizer, SizePredicates) {
    const WindowSizer sizer(k169, kLaptop);
    EXPECT_TRUE(sizer.isMaximumSize({1000, 877}));
    EXPECT_FALSE(sizer.isMaximumSize({1439, 809}));
    EXPECT_TRUE(sizer.isOverSize({1441, 100}));
    EXPECT_FALSE(sizer.isOverSize({1440, 877}));
}

struct OriginCase {
    const char* name;
    Frame window;
    double x;
    double y;
    bool unchanged;
};

class VisibleOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(VisibleOrigin, MovesInside) {
    const OriginCase& c = GetParam();
    const VisibleOriginResult result = WindowSizer(k169, kLaptop).visibleOrigin(c.window);
    EXPECT_EQ(result.origin.x(), c.x);
    EXPECT_EQ(result.origin.y(), c.y);
    EXPECT_EQ(result.unchanged, c.unchanged);
}

// The window is moved just far enough to fit: 1440 - 640 = 800 and 900 - 360 = 540. Touching the
// edges counts as inside, so the origin is reported as unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, VisibleOrigin,
    ::testing::Values(OriginCase{"Inside", {10, 30, 640, 360}, 10, 30, true},
                      OriginCase{"TouchingEdges", {0, 23, 1440, 877}, 0, 23, true},
                      OriginCase{"OffLeftAndBottom", {-50, 0, 640, 360}, 0, 23, false},
                      OriginCase{"OffRightAndTop", {1000, 700, 640, 360}, 800, 540, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
