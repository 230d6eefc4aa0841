// Window frames in desktop coordinates on two offscreen screens of different
// heights: the primary screen's bottom edge is y = 0 for both.
#include "window/ui/window_frames.h"

#include "window/saved_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class TwoScreens : public ::testing::Test {
protected:
    void SetUp() override {
        if (attachedScreenCount() != 2) {
            GTEST_SKIP() << "needs the two-screen offscreen configuration";
        }
    }
};

TEST_F(TwoScreens, VisibleFramesInDesktopCoordinates) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    EXPECT_EQ(visibleFrameOf(screens[0]), (Frame{0, 0, 1440, 900}));
    // Taller than the primary screen: it reaches 180 points below the primary's bottom.
    EXPECT_EQ(visibleFrameOf(screens[1]), (Frame{1440, -180, 1920, 1080}));
}

TEST_F(TwoScreens, FrameRoundTripOnEachScreen) {
    QWidget window;
    window.show();
    for (const Frame& frame : {Frame{100, 130, 640, 360}, Frame{2000, 100, 800, 450}}) {
        setWindowFrame(&window, frame);
        EXPECT_EQ(windowFrame(&window), frame);
        EXPECT_EQ(parseSavedFrame(savedFrameOfWindow(&window)), frame);
    }
    EXPECT_EQ(screenOfWindow(&window), QGuiApplication::screens()[1]);
    EXPECT_EQ(displayIdOfScreen(screenOfWindow(&window)), 1u);
}

}  // namespace
