/*
 * Pins down, with exact numbers, where windows land when their frames are stored at quit, rescued
 * from off screen or carried over a change of screens. Frames are x, y, width and height with y
 * growing upward, so a top edge is y plus height, and a window that shrinks under a fixed top edge
 * gets a larger y. The cases share one screen frame and compare results exactly, so a changed
 * margin or rounding shows up here.
 */
#include "window/window_positions.h"

#include <gtest/gtest.h>

namespace {

// Spans x 0 to 1440 and y 23 to 900; the expected positions below follow from these edges.
const Frame kLaptop{0.0, 23.0, 1440.0, 877.0};

// There are just two key endings: three screens share Dual with two, and a count of zero falls
// under Mono.
TEST(WindowPositions, FrameKeysByScreenCount) {
    EXPECT_EQ(frameKey(WindowRole::Main, 1), "MainWindowFrameMono");
    EXPECT_EQ(frameKey(WindowRole::Main, 2), "MainWindowFrameDual");
    EXPECT_EQ(frameKey(WindowRole::Inspector, 3), "InspectorWindowFrameDual");
    EXPECT_EQ(frameKey(WindowRole::Playlist, 1), "PlaylistWindowFrameMono");
    EXPECT_EQ(frameKey(WindowRole::Playlist, 0), "PlaylistWindowFrameMono");
}

struct QuitCase {
    const char* name;
    Frame window;
    Frame stored;
};

class MainWindowAtQuit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(MainWindowAtQuit, StoredAsNormalFrame) {
    EXPECT_EQ(mainFrameForQuit(GetParam().window, kLaptop), GetParam().stored);
}

// Each row ends at 960 x 540. A smaller window grows from its top-left corner: its top is 500 +
// 360 = 860, so y becomes 860 - 540 = 320. A result that would leave the screen is centred
// instead: 790 + 960 = 1750 passes 1440, although the window itself ended at 1430.
INSTANTIATE_TEST_SUITE_P(
    Table, MainWindowAtQuit,
    ::testing::Values(
        // Centred 1440 x 810: shrinks about its own centre (which is the screen's).
        QuitCase{"LargeCentredShrinksAboutCentre", {0, 56.5, 1440, 810}, {240, 191.5, 960, 540}},
        QuitCase{"LargeOffCentreShrinksAboutCentre", {100, 60, 1280, 720}, {260, 150, 960, 540}},
        QuitCase{"HalfOffScreenGoesToScreenCentre", {1000, 300, 960, 540}, {240, 191.5, 960, 540}},
        QuitCase{"SmallKeepsTopLeftCorner", {100, 500, 640, 360}, {100, 320, 960, 540}},
        QuitCase{"SmallGrowingOffScreenGoesToCentre", {790, 500, 640, 360}, {240, 191.5, 960, 540}}),
    [](const auto& info) { return std::string(info.param.name); });

// The strip hangs from the old top edge: 700 + 180 = 880, and 880 - 57 = 823.
TEST(WindowPositions, InspectorKeepsTopEdgeAsStrip) {
    EXPECT_EQ(inspectorFrameForQuit({1100, 700, 330, 180}, kLaptop), (Frame{1100, 823, 330, 57}));
}

// 1300 + 330 = 1630 passes the right edge, so the strip goes 10 in from the corner: 1440 - 330 -
// 10 = 1100 and 900 - 57 - 10 = 833.
TEST(WindowPositions, InspectorOffScreenGoesToTopRightCorner) {
    EXPECT_EQ(inspectorFrameForQuit({1300, 700, 330, 180}, kLaptop), (Frame{1100, 833, 330, 57}));
}

TEST(WindowPositions, FirstStartInspectorCorner) {
    EXPECT_EQ(inspectorCornerFrame({330, 57}, kLaptop), (Frame{1100, 833, 330, 57}));
}

// The rescued window keeps its size and lands 100 from the left and 130 above the bottom edge (23
// + 130 = 153). The second one has its top at 400 + 500 = 900, exactly on the screen's edge, which
// still counts as inside.
TEST(WindowPositions, PlaylistOffScreenRescued) {
    EXPECT_EQ(playlistFrameForQuit({-200, 400, 300, 500}, kLaptop), (Frame{100, 153, 300, 500}));
    EXPECT_EQ(playlistFrameForQuit({20, 400, 300, 500}, kLaptop), (Frame{20, 400, 300, 500}));
}

// The top edge is 600 + 57 = 657, so the taller window starts at 657 - 300 = 357.
TEST(WindowPositions, TopEdgeKeptWithCurrentSize) {
    EXPECT_EQ(topEdgeKeptFrame({50, 600, 330, 57}, {330, 300}), (Frame{50, 357, 330, 300}));
}

// The copy matters with two screens, where it wins unless it is blank; with one screen it is
// ignored.
TEST(WindowPositions, SourceWhilePlaying) {
    EXPECT_EQ(sourceFrameWhilePlaying(1, "mono", "dual", "copy"), "mono");
    EXPECT_EQ(sourceFrameWhilePlaying(2, "mono", "dual", "copy"), "copy");
    EXPECT_EQ(sourceFrameWhilePlaying(2, "mono", "dual", " "), "dual");
}

// The first number is the screen count after the change, the second the one before. A changed
// count asks for a restore, its kind set by the last flag; an unchanged count restores nothing,
// and moves are recorded with two screens but not with one.
TEST(WindowPositions, ScreenChangePlans) {
    using Restore = ScreenChangePlan::Restore;
    const ScreenChangePlan attached = planScreenChange(2, 1, true, true);
    EXPECT_TRUE(attached.leaveFullScreen);
    EXPECT_EQ(attached.restore, Restore::WhilePlaying);
    EXPECT_FALSE(attached.recordMovesAndFit);

    const ScreenChangePlan detachedIdle = planScreenChange(1, 2, false, false);
    EXPECT_FALSE(detachedIdle.leaveFullScreen);
    EXPECT_EQ(detachedIdle.restore, Restore::AfterRunning);

    const ScreenChangePlan movedBetweenTwo = planScreenChange(2, 2, false, true);
    EXPECT_EQ(movedBetweenTwo.restore, Restore::None);
    EXPECT_TRUE(movedBetweenTwo.recordMovesAndFit);

    const ScreenChangePlan single = planScreenChange(1, 1, false, true);
    EXPECT_EQ(single.restore, Restore::None);
    EXPECT_FALSE(single.recordMovesAndFit);
}

}  // namespace
