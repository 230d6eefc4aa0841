#include "app/ui/my_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {
constexpr int kGreyBackground = 50;  // grey of the window where no picture is drawn
}

MyWindow::MyWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("showWindow"));
    setAutoFillBackground(true);
    setBackgroundBlack(false);
    setMinimumSize(320, 180);
    setAcceptDrops(true);
}

void MyWindow::setBackgroundBlack(bool black) {
    QPalette p = palette();
    p.setColor(QPalette::Window, black ? QColor(Qt::black) : QColor(kGreyBackground, kGreyBackground, kGreyBackground));
    setPalette(p);
}

void MyWindow::mousePressEvent(QMouseEvent* event) {
    // A press that no child took lands on the background: move the window, as
    // a title bar would, since there is none.
    if (event->button() == Qt::LeftButton && windowHandle() && !isFullScreen()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MyWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the player; the shut-down runs once, from the
    // application's about-to-quit signal, so the close itself only asks for it.
    // The close is accepted: Qt's own quit closes every window first and gives
    // up quitting when one refuses.
    event->accept();
    emit closeRequested();
}
