/*
 * Checks the frame that zooming back returns to, from the kept frame's text or, when that is
 * blank, from a default place. Results are adjusted to the picture's ratio.
 */
#include "window/zoom_target.h"

#include <gtest/gtest.h>

namespace {

const Frame kLaptop{0.0, 23.0, 1440.0, 877.0};

// The default sits 100 in from the left and top edges: 900 - 100 - 360 = 440.
TEST(ZoomTarget, WithoutKeptFrameNearTopLeftCorner) {
    const auto frame = zoomRestoreFrame(" ", WindowSizer(16.0 / 9.0, kLaptop));
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, (Frame{100, 23 + 877 - 100 - 360, 640, 360}));
}

TEST(ZoomTarget, FallbackAdjustedToRatioKeepsTopEdge) {
    const auto frame = zoomRestoreFrame(" ", WindowSizer(4.0 / 3.0, kLaptop));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->height, 480);
    EXPECT_EQ(frame->maxY(), 23 + 877 - 100);
    EXPECT_EQ(frame->x, 100);
}

TEST(ZoomTarget, KeptFrameReturns) {
    const auto frame = zoomRestoreFrame("200 300 800 450", WindowSizer(16.0 / 9.0, kLaptop));
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, (Frame{200, 300, 800, 450}));
}

// 320 is raised to the minimum width of 640, and the height follows.
TEST(ZoomTarget, KeptFrameNarrowerThanMinimumIsWidened) {
    const auto frame = zoomRestoreFrame("200 300 320 180", WindowSizer(16.0 / 9.0, kLaptop));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSizeF(640, 360));
}

// Two numbers instead of four give no frame at all, not the default one.
TEST(ZoomTarget, DamagedKeptFrameDoesNothing) {
    EXPECT_FALSE(zoomRestoreFrame("200 300", WindowSizer(16.0 / 9.0, kLaptop)));
}

}  // namespace
