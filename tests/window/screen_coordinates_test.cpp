/*
 * Checks the conversion between Qt's top-left coordinates and desktop frames measured from the
 * bottom left, and the usable area of a screen.
 */
#include "window/screen_coordinates.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(ScreenCoordinates, FlipIsItsOwnInverse) {
    const QRectF topLeft(100, 50, 640, 360);
    // The new y is the distance from the bottom of the 900-high screen to the rectangle's lower
    // edge: 900 - 50 - 360 = 490.
    const Frame frame = frameFromTopLeft(topLeft, 900);
    EXPECT_EQ(frame, (Frame{100, 490, 640, 360}));
    EXPECT_EQ(topLeftFromFrame(frame, 900), topLeft);
}

TEST(ScreenCoordinates, VisibleFrameOfPrimaryScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    const Frame visible = visibleFrameOf(screen);
    EXPECT_EQ(visible.width, available.width());
    EXPECT_EQ(visible.height, available.height());
    // The bottom edge of the primary screen is desktop y = 0.
    EXPECT_EQ(visible.y, screen->geometry().bottom() + 1 - (available.bottom() + 1));
}

TEST(ScreenCoordinates, NoScreenReadsZero) {
    EXPECT_EQ(visibleFrameOf(nullptr), Frame{});
}

}  // namespace
