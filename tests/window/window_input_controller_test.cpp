// The drag view's notifications and the pointer areas inside the whole
// player, on a real main window under Xvfb: a right click reaches the
// engine's rate and the pointer's place reaches the transport's flag.
#include "controller_fixture.h"

#include "window/ui/my_window.h"
#include "engine/my_caopengl_layer.h"
#include "platform/notification_center.h"
#include "window/scroll_gesture.h"
#include "window/ui/my_view.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using window_test::ControllerFixture;

class WindowInput : public ControllerFixture {
protected:
    void post(const QString& name, float amount = 0.0f) {
        NotificationCenter::defaultCenter().post(name, controller().dragView,
                                                 {{QStringLiteral("amount"), amount}});
    }
    double engineRate() { return controller().myGLLayer->rate(); }
    // The pointer over the main window, at a fraction of its width, in its middle.
    void pointAt(double fractionOfWidth) {
        const QRect frame = controller().showWindow->frameGeometry();
        QCursor::setPos(frame.x() + static_cast<int>(frame.width() * fractionOfWidth), frame.center().y());
    }
    void movePointerOverPicture(QPoint local) {
        QWidget* view = controller().dragView;
        QMouseEvent move(QEvent::MouseMove, QPointF(local), view->mapToGlobal(QPointF(local)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
};

TEST_F(WindowInput, RightClicksInFFModePlayRightAndPauseLeft) {
    ASSERT_TRUE(loadMovie());
    ASSERT_EQ(engineRate(), 0.0);
    pointAt(0.25);
    post(kRightMouseDown);  // left half while paused: nothing
    EXPECT_EQ(engineRate(), 0.0);
    pointAt(0.75);
    post(kRightMouseDown);  // right half while paused: plays
    EXPECT_EQ(engineRate(), 1.0);
    post(kRightMouseDown);  // right half while playing: nothing
    EXPECT_EQ(engineRate(), 1.0);
    pointAt(0.25);
    post(kRightMouseDown);  // left half while playing: pauses
    EXPECT_EQ(engineRate(), 0.0);
}

TEST_F(WindowInput, PointerInBottomStripShowsTheControlBar) {
    controller().sizeWindowForMovie(window_test::tracksOfSize(1280, 720));
    QWidget* bar = controller().movieControlView;
    ASSERT_FALSE(bar->isVisible());
    movePointerOverPicture(QPoint(640, 360));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(controller().isInWindow);
    movePointerOverPicture(QPoint(640, 700));  // 20 points above the bottom edge
    EXPECT_TRUE(bar->isVisible());
    movePointerOverPicture(QPoint(640, 600));
    EXPECT_FALSE(bar->isVisible());
}

}  // namespace
