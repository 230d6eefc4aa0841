// The window component inside the whole player, on a real main window on
// Xvfb's one 1920 x 1080 screen: the menu items reach it, a real movie sizes
// the window, its announcements reach the message layer and full screen
// works on the player's own window. The rules themselves are the component
// test's (window_component_test.cpp).
#include "controller_fixture.h"
#include "controller/ui/inspector.h"

#include "window/ui/my_window.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "window/saved_frame.h"
#include "window/ui/overlays.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using window_test::ControllerFixture;

class WindowGeometry : public ControllerFixture {};

TEST_F(WindowGeometry, WidescreenChoiceOnFourThreeMovieAndItsSizeSteps) {
    trigger("s169MenuItem");
    ASSERT_TRUE(loadMovie());  // a 640 x 480 movie, fitted on its height here
    EXPECT_EQ(mainGeometry().size(), QSize(853, 480));
    ASSERT_NE(controller().inspector().csizeLabel(), nullptr);
    EXPECT_EQ(controller().inspector().csizeLabel()->text(), "853 x 480");  // the inspector's size line follows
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

TEST_F(WindowGeometry, FullWindowCentresThePictureAndComesBack) {
    trigger("s235MenuItem");
    ASSERT_TRUE(loadMovie());
    const QSize before = mainGeometry().size();
    ASSERT_EQ(controller().myGLLayer->rate(), 0.0);
    windowController().clickEnterFullScreenMenu(nullptr);
    ASSERT_TRUE(controller().isContentViewInFullScreen());
    EXPECT_EQ(controller().myGLLayer->rate(), 1.0);  // full screen is for watching: the paused movie plays
    EXPECT_TRUE(controller().isHiddenOfMousePointer);
    EXPECT_EQ(controller().contentView->geometry(), QRect(0, 131, 1920, 817));
    EXPECT_FALSE(controller().menuAction(QStringLiteral("increaseMenuItem"))->isEnabled());
    windowController().clickEnterFullScreenMenu(nullptr);
    EXPECT_FALSE(controller().isContentViewInFullScreen());
    EXPECT_TRUE(controller().menuAction(QStringLiteral("increaseMenuItem"))->isEnabled());
    EXPECT_EQ(mainGeometry().size(), before);
    EXPECT_EQ(controller().contentView->geometry(), QRect(QPoint(0, 0), before));
}

}  // namespace
