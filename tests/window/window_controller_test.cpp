// The controller's window operations on a real main window on Xvfb's one
// 1920 x 1080 screen (the whole screen is the visible frame there): sizing at
// load, the aspect ratio items, the size steps, zoom, full window and the
// floating level. On a 16:9 screen a 16:9 picture has its height as leading
// side, as the screen ratio (single precision) is just above 16/9.
#include "controller_fixture.h"

#include "app/ui/my_window.h"
#include "platform/defaults.h"
#include "window/saved_frame.h"
#include "window/ui/overlays.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

using window_test::ControllerFixture;
using window_test::tracksOfSize;

class WindowGeometry : public ControllerFixture {};

TEST_F(WindowGeometry, WideMovieShrinksToScreenWidthCentred) {
    controller().sizeWindowForMovie(tracksOfSize(4096, 1716));
    EXPECT_EQ(mainGeometry(), QRect(0, 138, 1920, 804));
    EXPECT_EQ(controller().contentView->size(), QSize(1920, 804));
}

TEST_F(WindowGeometry, TinyMovieWidenedToMinimumWidth) {
    controller().sizeWindowForMovie(tracksOfSize(320, 240));
    EXPECT_EQ(mainGeometry().size(), QSize(640, 480));
}

TEST_F(WindowGeometry, TrackWithoutSizeFallsBack) {
    controller().sizeWindowForMovie({});
    EXPECT_EQ(mainGeometry().size(), QSize(960, 540));
}

TEST_F(WindowGeometry, NewSizeKeepsTheTopEdge) {
    controller().sizeWindowForMovie(tracksOfSize(1280, 720));
    const QRect before = mainGeometry();
    controller().sizeWindowForMovie(tracksOfSize(640, 480));
    EXPECT_EQ(mainGeometry(), QRect(before.topLeft(), QSize(640, 480)));
}

TEST_F(WindowGeometry, SameGeometryKeepsTheUsersSize) {
    controller().sizeWindowForMovie(tracksOfSize(1280, 720));
    EXPECT_EQ(mainGeometry().size(), QSize(1280, 720));
    controller().showWindow->resize(800, 450);
    controller().sizeWindowForMovie(tracksOfSize(1280, 720));
    EXPECT_EQ(mainGeometry().size(), QSize(800, 450));
    controller().sizeWindowForMovie(tracksOfSize(640, 480));
    EXPECT_EQ(mainGeometry().size(), QSize(640, 480));
}

TEST_F(WindowGeometry, ScopeRatioKeepsWidthAndTopEdge) {
    controller().sizeWindowForMovie(tracksOfSize(1280, 720));
    const QRect before = mainGeometry();
    trigger("s235MenuItem");
    EXPECT_EQ(mainGeometry(), QRect(before.topLeft(), QSize(1280, 545)));
    EXPECT_EQ(Defaults::standard().stringForKey(QStringLiteral("AspectRatio")), "2.35:1");
    EXPECT_TRUE(controller().menuAction(QStringLiteral("s235MenuItem"))->isChecked());
    EXPECT_FALSE(controller().menuAction(QStringLiteral("sarMenuItem"))->isChecked());
}

TEST_F(WindowGeometry, SourceRatioReturnsToTheMoviesShape) {
    controller().sizeWindowForMovie(tracksOfSize(800, 450));
    trigger("s4x3MenuItem");
    EXPECT_EQ(mainGeometry().size(), QSize(800, 600));
    trigger("sarMenuItem");
    EXPECT_EQ(mainGeometry().size(), QSize(800, 450));
    EXPECT_EQ(Defaults::standard().stringForKey(QStringLiteral("AspectRatio")), "SAR");
    // Too tall for the screen at 4:3: limited to the largest 4:3 size, centred.
    controller().sizeWindowForMovie(tracksOfSize(1600, 900));
    trigger("s4x3MenuItem");
    EXPECT_EQ(mainGeometry(), QRect(240, 0, 1440, 1080));
}

TEST_F(WindowGeometry, WidescreenChoiceOnFourThreeMovieAndItsSizeSteps) {
    trigger("s169MenuItem");
    ASSERT_TRUE(loadMovie());  // a 640 x 480 movie, fitted on its height here
    EXPECT_EQ(mainGeometry().size(), QSize(853, 480));
    trigger("increaseMenuItem");
    EXPECT_EQ(mainGeometry().size(), QSize(1138, 640));  // 160 points more height
    trigger("decreaseMenuItem");
    EXPECT_EQ(mainGeometry().size(), QSize(853, 480));
    trigger("decreaseMenuItem");
    EXPECT_EQ(mainGeometry().size(), QSize(640, 360));  // stopped at the minimum width
    const QRect minimum = mainGeometry();
    trigger("decreaseMenuItem");
    EXPECT_EQ(mainGeometry(), minimum);
}

TEST_F(WindowGeometry, SizeStepsAnnounceTheSizeStarredAtNaturalSize) {
    ASSERT_TRUE(loadMovie());  // 640 x 480 at its own ratio
    const auto message = [this] { return controller().overlays().foreMessageLayer()->text.text(); };
    trigger("increaseMenuItem");
    ASSERT_TRUE(controller().overlays().foreMessageLayer());
    EXPECT_EQ(message(), "853 x 640");
    trigger("decreaseMenuItem");
    EXPECT_EQ(message(), "640 x 480 *");
}

TEST_F(WindowGeometry, SizeStepsNeedAMovie) {
    controller().sizeWindowForMovie(tracksOfSize(960, 540));
    trigger("increaseMenuItem");
    EXPECT_EQ(mainGeometry().size(), QSize(960, 540));
}

TEST_F(WindowGeometry, ZoomMaximisesAndReturns) {
    ASSERT_TRUE(loadMovie());
    enable("enterFullScreenMenuItem");
    const QRect natural = mainGeometry();
    controller().clickZoomButton(nullptr);
    EXPECT_EQ(mainGeometry(), QRect(240, 0, 1440, 1080));  // 4:3 at full height, centred
    controller().clickZoomButton(nullptr);
    EXPECT_EQ(mainGeometry(), natural);
    EXPECT_EQ(controller().beforeShowWindowSizeString, kUnsavedFrame);
}

TEST_F(WindowGeometry, ZoomWithoutKeptFrameFallsBackNearTopLeftCorner) {
    trigger("s169MenuItem");
    ASSERT_TRUE(loadMovie());
    enable("enterFullScreenMenuItem");
    controller().clickZoomButton(nullptr);
    EXPECT_EQ(mainGeometry(), QRect(0, 0, 1920, 1080));
    controller().beforeShowWindowSizeString = kUnsavedFrame;
    controller().clickZoomButton(nullptr);
    EXPECT_EQ(mainGeometry(), QRect(100, 100, 640, 360));
}

TEST_F(WindowGeometry, ZoomNeedsTheFullScreenItem) {
    ASSERT_TRUE(loadMovie());
    const QRect natural = mainGeometry();
    controller().clickZoomButton(nullptr);
    EXPECT_EQ(mainGeometry(), natural);
}

TEST_F(WindowGeometry, FullWindowCentresThePictureAndComesBack) {
    trigger("s235MenuItem");
    ASSERT_TRUE(loadMovie());
    const QSize before = mainGeometry().size();
    controller().clickEnterFullScreenMenu(nullptr);
    ASSERT_TRUE(controller().isContentViewInFullScreen());
    EXPECT_EQ(controller().contentView->geometry(), QRect(0, 131, 1920, 817));
    EXPECT_FALSE(controller().menuAction(QStringLiteral("increaseMenuItem"))->isEnabled());
    controller().clickEnterFullScreenMenu(nullptr);
    EXPECT_FALSE(controller().isContentViewInFullScreen());
    EXPECT_TRUE(controller().menuAction(QStringLiteral("increaseMenuItem"))->isEnabled());
    EXPECT_EQ(mainGeometry().size(), before);
    EXPECT_EQ(controller().contentView->geometry(), QRect(QPoint(0, 0), before));
}

TEST_F(WindowGeometry, FloatingLevelToggles) {
    trigger("awesomeMenuItem");
    EXPECT_TRUE(controller().showWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(controller().showWindow->isVisible());
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("Awesome")), 1);
    trigger("awesomeMenuItem");
    EXPECT_FALSE(controller().showWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("Awesome")), 0);
}

}  // namespace
