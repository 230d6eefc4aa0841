// The drag view under synthesized Qt events: wheel gestures with phases, plain
// wheel notches, pinches, right clicks and drops.
#include "window/ui/my_view.h"

#include "platform/notification_center.h"

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Records what the view posts.
class Posts {
public:
    // Subscribes to eight notification names for one view. Declare a Posts after its view, so that
    // it is destroyed first and unsubscribes while the view still exists.
    explicit Posts(const MyView& view) {
        const QStringList names{kDraggedFilePaths,  kRightMouseDown,  kScrollGestureRight, kScrollGestureLeft,
                                kScrollGestureUp,   kScrollGestureDown, kMagnifyInc,       kMagnifyDec};
        for (const QString& name : names) {
            NotificationCenter::defaultCenter().addObserver(this, name, &view, [this](const Notification& n) {
                names_ << n.name;
                // A notification without an amount records 0, which keeps names_ and amounts_ the
                // same length and lets a test match them by index.
                amounts_ << n.userInfo.value(QStringLiteral("amount")).toFloat();
            });
        }
    }
    // The callbacks capture this, so they must not outlive the object.
    ~Posts() { NotificationCenter::defaultCenter().removeObserver(this); }

    const QStringList& names() const { return names_; }
    const QList<float>& amounts() const { return amounts_; }

private:
    QStringList names_;
    QList<float> amounts_;
};

void sendWheel(MyView& view, QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
    const QPointF at(10, 10);
    // sendEvent delivers before it returns, so a test can read the recorded posts straight away
    // without running the event loop.
    QWheelEvent event(at, view.mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
    QApplication::sendEvent(&view, &event);
}

// Needs at least one delta, because the momentum event repeats the last one.
void sendTrackpadGesture(MyView& view, const std::vector<QPoint>& deltas) {
    sendWheel(view, {}, {}, Qt::ScrollBegin);
    for (const QPoint& delta : deltas) {
        // The angle is four times the pixel delta, so (9, 1) is sent with an angle of (36, 4).
        sendWheel(view, delta, delta * 4, Qt::ScrollUpdate);
    }
    sendWheel(view, {}, {}, Qt::ScrollEnd);
    // Momentum after the fingers lift moves nothing.
    sendWheel(view, deltas.back(), deltas.back() * 4, Qt::ScrollMomentum);
}

void sendPinch(MyView& view, double value) {
    const QPointF at(10, 10);
    // The 2 is the number of fingers; value carries the zoom step with its sign.
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              view.mapToGlobal(at), value, QPointF());
    QApplication::sendEvent(&view, &event);
}

// Enters first and drops second, as a real drag does, and checks that the highlight goes on and
// off again. Returns whether the view accepted the drop.
bool sendDrop(MyView& view, QMimeData& data) {
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.isHighlight());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);  // never a move: the originals stay
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    EXPECT_FALSE(view.isHighlight());
    return drop.isAccepted();
}

TEST(MyView, TwelveEventHorizontalSwipePostsThreeSeeks) {
    MyView view;
    Posts posts(view);
    sendTrackpadGesture(view, std::vector<QPoint>(12, QPoint(9, 1)));
    // The names are spelled out instead of using the constants, so a change to their text fails
    // here as well. Twelve updates are expected to give three posts.
    EXPECT_EQ(posts.names(), QStringList(3, QStringLiteral("MYScrollGestureRight")));
    // Each amount is the 9 pixels of a single event, not a sum over several.
    EXPECT_EQ(posts.amounts(), QList<float>(3, 9.0f));
}

TEST(MyView, DiagonalMostlyHorizontalSwipeOnlySeeks) {
    MyView view;
    Posts posts(view);
    std::vector<QPoint> deltas(10, QPoint(-6, -4));
    // Taken alone this delta is mostly vertical, 7 against 2, yet no up or down post may appear in
    // the middle of a horizontal swipe.
    deltas[4] = QPoint(-2, -7);  // the fifth event drifts vertical
    sendTrackpadGesture(view, deltas);
    EXPECT_EQ(posts.names(), QStringList(2, QStringLiteral("MYScrollGestureLeft")));
}

TEST(MyView, VerticalSwipeTowardsUserIsUp) {
    MyView view;
    Posts posts(view);
    // One vertical update is enough for a post. Its y is negative and means up, whereas the wheel
    // notches in the next test mean up with a positive y.
    sendTrackpadGesture(view, {QPoint(0, -5)});
    EXPECT_EQ(posts.names(), QStringList{QStringLiteral("MYScrollGestureUp")});
}

TEST(MyView, PlainWheelNotchIsOneEventGesture) {
    MyView view;
    Posts posts(view);
    for (int notch = 0; notch < 3; ++notch) {
        // 120 is one notch in Qt's angle units. Without phases there is no begin or end to group
        // events, so three notches must give three posts.
        sendWheel(view, {}, QPoint(0, 120), Qt::NoScrollPhase);
    }
    sendWheel(view, {}, QPoint(0, 60), Qt::NoScrollPhase);  // half a notch: nothing yet
    // Turned up, away from the user: up, the volume-up gesture.
    EXPECT_EQ(posts.names(), QStringList(3, QStringLiteral("MYScrollGestureUp")));
}

TEST(MyView, PinchPostsMagnificationBySign) {
    MyView view;
    Posts posts(view);
    sendPinch(view, 0.2);
    // A very small pinch still posts: the sign alone picks the name, and the amount keeps that
    // sign.
    sendPinch(view, -0.005);
    EXPECT_EQ(posts.names(), (QStringList{QStringLiteral("MYMagnifyInc"), QStringLiteral("MYMagnifyDec")}));
    EXPECT_FLOAT_EQ(posts.amounts()[0], 0.2f);
    EXPECT_FLOAT_EQ(posts.amounts()[1], -0.005f);
}

TEST(MyView, RightClickPostsAndLeftPressPassesThrough) {
    QWidget window;
    // The parent window deletes the view. Posts is declared after the window, so it unsubscribes
    // before that happens.
    auto* view = new MyView(&window);
    Posts posts(*view);
    const QPointF at(5, 5);
    QMouseEvent right(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &right);
    QMouseEvent left(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &left);
    // Ignoring the left press lets Qt offer it to the parent window. The single recorded name
    // below shows that it posted nothing either.
    EXPECT_FALSE(left.isAccepted());
    EXPECT_EQ(posts.names(), QStringList{QStringLiteral("MYRightMouseDown")});
}

TEST(MyView, DroppedFolderIsPosted) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MyView view;
    Posts posts(view);
    QMimeData data;
    // Only the local folder may come through; the web address in the same drop has to be left out
    // of filePaths().
    data.setUrls({QUrl::fromLocalFile(folder.path()), QUrl(QStringLiteral("https://example.org/a.mkv"))});
    EXPECT_TRUE(sendDrop(view, data));
    EXPECT_EQ(posts.names(), QStringList{kDraggedFilePaths});
    EXPECT_EQ(view.filePaths(), QStringList{folder.path()});
}

TEST(MyView, DropWithoutFilesIsAcceptedButOpensNothing) {
    MyView view;
    Posts posts(view);
    QMimeData data;
    data.setText(QStringLiteral("just some text"));
    // Plain text still counts as an accepted drop, but it must neither post nor leave paths
    // behind.
    EXPECT_TRUE(sendDrop(view, data));
    EXPECT_TRUE(posts.names().isEmpty());
    EXPECT_TRUE(view.filePaths().isEmpty());
}

TEST(MyView, LeavingDragClearsHighlight) {
    MyView view;
    QMimeData data;
    // The data is empty here, so the highlight does not depend on what is being dragged.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.isHighlight());
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.isHighlight());
}

}  // namespace
