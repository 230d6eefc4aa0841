#include "window/ui/my_window.h"

#include "window/ui/window_manager_move.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {
constexpr int kGreyBackground = 50;  // grey of the window where no picture is drawn
// Quiet time after the last move of a window-manager move before it counts as ended.
constexpr int kSystemMoveSettleMilliseconds = 300;
}  // namespace

MyWindow::MyWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("showWindow"));
    setAutoFillBackground(true);
    setBackgroundBlack(false);
    setMinimumSize(320, 180);
    setAcceptDrops(true);
    systemMoveSettled_.setSingleShot(true);
    systemMoveSettled_.setInterval(kSystemMoveSettleMilliseconds);
    connect(&systemMoveSettled_, &QTimer::timeout, this, &MyWindow::dragMoveEnded);
}

void MyWindow::setBackgroundBlack(bool black) {
    QPalette p = palette();
    p.setColor(QPalette::Window, black ? QColor(Qt::black) : QColor(kGreyBackground, kGreyBackground, kGreyBackground));
    setPalette(p);
}

// A press that no child took lands on the background, which moves the window
// as a title bar would, since there is none.
void MyWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !isFullScreen()) {
        drag_.press(event->globalPosition().toPoint(), pos());
        isAfterSystemMove_ = false;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MyWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pointer = event->globalPosition().toPoint();
    switch (drag_.move(pointer)) {
    case WindowDragGesture::Step::None:
        break;
    case WindowDragGesture::Step::Begin:
        // Catch up with the pointer first: the window manager keeps the offset
        // it finds, and the pointer has already travelled the start distance.
        move(drag_.followedTopLeft(pointer));
        if (startWindowManagerMove(windowHandle(), pointer)) {
                drag_.handOverToWindowManager();
            isAfterSystemMove_ = true;
        }
        break;
    case WindowDragGesture::Step::Follow:
        move(drag_.followedTopLeft(pointer));
        break;
    }
    QWidget::mouseMoveEvent(event);
}

void MyWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && drag_.release() && !isAfterSystemMove_) {
        emit dragMoveEnded();
    }
    QWidget::mouseReleaseEvent(event);
}

void MyWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    drag_.release();
    event->accept();
    emit doubleClicked();
}

void MyWindow::moveEvent(QMoveEvent* event) {
    if (isAfterSystemMove_) {
        systemMoveSettled_.start();
    }
    QWidget::moveEvent(event);
}

void MyWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the player; the shut-down runs once, from the
    // application's about-to-quit signal, so the close itself only asks for it.
    // The close is accepted: Qt's own quit closes every window first and gives
    // up quitting when one refuses.
    event->accept();
    emit closeRequested();
}
