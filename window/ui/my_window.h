// The borderless main window: its frame is its content. The picture, the
// overlays and the bars are children of its content view; dragging its
// background moves it, closing it quits the player.
//
// A press on the background is only a click until the pointer has moved a few
// pixels with the button held (window/window_drag.h); then the window manager
// moves the window (its own move, with its snapping and edge rules), or, where
// it cannot, the window follows the pointer itself. Main thread only.
#pragma once

#include "window/window_drag.h"

#include <QTimer>
#include <QWidget>

class MyWindow : public QWidget {
    Q_OBJECT
public:
    explicit MyWindow(QWidget* parent = nullptr);

    // Background of the window behind the picture: black or grey 50/255.
    void setBackgroundBlack(bool black);

signals:
    void closeRequested();
    // A left double-click on the picture or the background.
    void doubleClicked();
    // A move by a drag of the background has come to rest.
    void dragMoveEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WindowDragGesture drag_;
    // The window manager keeps the button during its move, so no release tells
    // when it ends: after a hand-over, every move of the window until the next
    // press restarts the timer, and the move counts as ended when it runs out.
    bool isAfterSystemMove_ = false;
    QTimer systemMoveSettled_;
};
