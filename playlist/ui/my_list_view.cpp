/*
 * Turns wheel events into notifications for swiping and scrolling. handleWheel reads the distance,
 * feeds the phases of a gesture to swipe_, and post sends whatever step comes back. The gesture's
 * state lives in swipe_, so events must arrive in order, from begin through updates to end. Wheel
 * events without phases bypass it.
 */
#include "playlist/ui/my_list_view.h"

#include "platform/notification_center.h"

#include <QWheelEvent>

namespace {

const QString kAmount = QStringLiteral("amount");
const QString kEvent = QStringLiteral("event");
// Wheel angles come in eighths of a degree; devices without pixel deltas move
// the list by one point per degree.
constexpr double kAngleUnitsPerPoint = 8.0;

// Pixel deltas win when the device gives them. Otherwise a usual wheel notch of 120 units becomes
// 15 points.
QPointF scrollingDelta(const QWheelEvent* event) {
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull()) return QPointF(pixels);
    return QPointF(event->angleDelta()) / kAngleUnitsPerPoint;
}

}  // namespace

MyListView::MyListView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
}

QWheelEvent* MyListView::wheelEventOf(const QVariantMap& userInfo) {
    // Must read back the same void* type that post stores. A map without the event gives a null
    // pointer.
    return static_cast<QWheelEvent*>(userInfo.value(kEvent).value<void*>());
}

void MyListView::wheelEvent(QWheelEvent* event) {
    handleWheel(event);
    // Accepted even when nothing was posted, so the event does not travel on to the parent widget.
    event->accept();
}

void MyListView::handleWheel(QWheelEvent* event) {
    const QPointF delta = scrollingDelta(event);
    switch (event->phase()) {
    case Qt::NoScrollPhase:
        // A purely horizontal turn of a wheel without phases posts nothing.
        if (delta.y() != 0.0) post(SwipePost{SwipePostKind::Wheel}, event);
        break;
    case Qt::ScrollBegin:
        // Must come before the first distance, so that the new gesture is judged afresh and not as
        // part of the last one.
        swipe_.beginGesture();
        post(swipe_.scrollWheel(delta.x(), delta.y()), event);
        break;
    case Qt::ScrollUpdate:
    case Qt::ScrollMomentum:  // continues a vertical gesture only: a sideways one has ended
        post(swipe_.scrollWheel(delta.x(), delta.y()), event);
        break;
    case Qt::ScrollEnd:
        // The last distance is handed over before the gesture is closed, so it still counts as
        // part of it.
        post(swipe_.scrollWheel(delta.x(), delta.y()), event);
        post(swipe_.endGesture(), event);
        break;
    }
}

void MyListView::post(const std::optional<SwipePost>& post, QWheelEvent* event) {
    // No value means that the swipe logic has nothing to report for this event.
    if (!post) return;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    switch (post->kind) {
    case SwipePostKind::Right:
        center.post(kListViewScrollGestureRight, this, {{kAmount, post->amount}});
        break;
    case SwipePostKind::Left:
        center.post(kListViewScrollGestureLeft, this, {{kAmount, post->amount}});
        break;
    case SwipePostKind::RightLeftEnd:
        center.post(kListViewScrollGestureRightLeftEnd, this);
        break;
    case SwipePostKind::Wheel:
        center.post(kListViewScrollWheel, this, {{kEvent, QVariant::fromValue(static_cast<void*>(event))}});
        break;
    }
}
