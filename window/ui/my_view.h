// The transparent view over the picture that takes what the picture cannot:
// files dropped on it, two-finger scrolling, pinches and right clicks. It turns
// each into a notification for the controller ("MYDraggedFilePaths",
// "MYScrollGesture...", "MYMagnify...", "MYRightMouseDown"), posted with the
// view as sender. Left presses pass through to the window, which moves by them.
//
// The members named after the drag and gesture steps take plain values, so a
// test or another input path can drive them without synthesizing Qt events.
// Main thread only.
#pragma once

#include "window/scroll_gesture.h"

#include <QStringList>
#include <QWidget>

class QMimeData;

inline const QString kDraggedFilePaths = QStringLiteral("MYDraggedFilePaths");
inline const QString kRightMouseDown = QStringLiteral("MYRightMouseDown");

class MyView : public QWidget {
    Q_OBJECT
public:
    explicit MyView(QWidget* parent = nullptr);  // initWithFrame:

    // The paths of the last drop, read back by the controller.
    const QStringList& filePaths() const { return filePaths_; }
    bool isHighlight() const { return isHighlight_; }

    void draggingEntered();
    void draggingExited();
    // Keeps the dropped files and posts them; a drop without files is accepted
    // but posts nothing.
    void performDragOperation(const QMimeData* data);
    void rightMouseDown();
    void magnifyWithEvent(float magnification);
    void beginGestureWithEvent();
    void scrollWheel(float deltaX, float deltaY);
    void endGestureWithEvent();

protected:
    void paintEvent(QPaintEvent* event) override;  // drawRect:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void post(const std::optional<GesturePost>& gesture);

    bool isHighlight_ = false;
    QStringList filePaths_;
    ScrollGestureTracker gesture_;  // isInMiddle, countScroll, modeScroll
};
