/*
 * Turns Qt's drag, mouse, wheel and native gesture events into notifications. The event overrides
 * pass their input to the step methods; scrolls and pinches then go out through post(), while
 * drops and right clicks are posted directly. For a scroll with phases, gesture_ carries the state
 * from beginGestureWithEvent() to endGestureWithEvent(). The view paints nothing but the highlight
 * of a drag.
 */
#include "window/ui/my_view.h"

#include "platform/notification_center.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

namespace {

// Opacity of the white wash that shows the view will take the drop.
constexpr double kHighlightOpacity = 0.2;

QStringList localFilePaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        // Links that are not local files are dropped from the list, so a drag of web links alone
        // counts as empty.
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

// A drop only opens the files where they are: never offer to take them over,
// or a file manager honouring a move would delete its originals.
void acceptAsCopy(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace

MyView::MyView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dragView"));
    setAcceptDrops(true);
    setMouseTracking(true);  // the pointer areas over the picture follow every move
    // Keeps Qt from filling the view before paintEvent(), which would cover the picture.
    setAttribute(Qt::WA_NoSystemBackground);
}

void MyView::draggingEntered() {
    isHighlight_ = true;
    update();
}

void MyView::draggingExited() {
    isHighlight_ = false;
    update();
}

void MyView::performDragOperation(const QMimeData* data) {
    const QStringList paths = localFilePaths(data);
    if (paths.isEmpty()) {
        return;
    }
    // Stored before the post, because the notification carries no paths and the observer reads
    // them from the sender. An empty drop returns above and leaves the earlier paths in place.
    filePaths_ = paths;
    NotificationCenter::defaultCenter().post(kDraggedFilePaths, this);
}

void MyView::rightMouseDown() {
    NotificationCenter::defaultCenter().post(kRightMouseDown, this);
}

void MyView::magnifyWithEvent(float magnification) {
    post(magnifyPost(magnification));
}

void MyView::beginGestureWithEvent() {
    gesture_.beginGesture();
}

void MyView::scrollWheel(float deltaX, float deltaY) {
    post(gesture_.scrollWheel(deltaX, deltaY));
}

void MyView::endGestureWithEvent() {
    gesture_.endGesture();
}

void MyView::post(const std::optional<GesturePost>& gesture) {
    if (gesture) {
        NotificationCenter::defaultCenter().post(gesture->name, this,
                                                 {{QStringLiteral("amount"), gesture->amount}});
    }
}

void MyView::paintEvent(QPaintEvent*) {
    if (!isHighlight_) {
        return;  // fully transparent: the picture shows through
    }
    QPainter painter(this);
    QColor wash(Qt::white);
    wash.setAlphaF(kHighlightOpacity);
    painter.fillRect(rect(), wash);
}

void MyView::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag is highlighted and accepted; its content is first looked at on the drop.
    draggingEntered();
    acceptAsCopy(event);
}

void MyView::dragMoveEvent(QDragMoveEvent* event) {
    acceptAsCopy(event);
}

void MyView::dragLeaveEvent(QDragLeaveEvent* event) {
    draggingExited();
    event->accept();
}

void MyView::dropEvent(QDropEvent* event) {
    performDragOperation(event->mimeData());
    // A drop is not followed by a leave event, so the highlight is cleared here as well.
    draggingExited();
    acceptAsCopy(event);
}

void MyView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        rightMouseDown();
        event->accept();
        return;
    }
    event->ignore();  // the window behind moves by a left drag
}

void MyView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // The pixel delta is tested as a pair: (0, 12) is not null, so dx stays 0 and is not taken
    // from the wheel angle.
    const float dx = pixels.isNull() ? scrollDeltaFromAngle(angle.x()) : float(pixels.x());
    const float dy = pixels.isNull() ? scrollDeltaFromAngle(angle.y()) : float(pixels.y());
    switch (event->phase()) {
    case Qt::NoScrollPhase:
        // A wheel without phases has no begin or end, so the tracker gets the raw angle and may
        // return several posts for one event.
        for (const GesturePost& notch : gesture_.wheelWithoutPhases(angle)) {
            post(notch);
        }
        break;
    case Qt::ScrollBegin:
        beginGestureWithEvent();
        scrollWheel(dx, dy);
        break;
    case Qt::ScrollUpdate:
        scrollWheel(dx, dy);
        break;
    case Qt::ScrollEnd:
        // The last delta is counted before the gesture closes.
        scrollWheel(dx, dy);
        endGestureWithEvent();
        break;
    case Qt::ScrollMomentum:
        break;  // the fingers have lifted: the gesture is over
    }
}

bool MyView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            magnifyWithEvent(static_cast<float>(gesture->value()));
        }
        // Native gestures other than the zoom are accepted too, but post nothing.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}
