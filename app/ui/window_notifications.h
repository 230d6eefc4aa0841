// Turns the window events of Qt into the player's window notifications
// ("NSWindowWillCloseNotification", "NSWindowDidMoveNotification",
// "NSWindowDidResizeNotification", "NSWindowDidChangeScreenNotification"),
// posted with the window as sender, so that the concerns observing a window
// need not subclass it.
#pragma once

#include <QObject>

class QWidget;

class WindowNotifications : public QObject {
    Q_OBJECT
public:
    // Starts posting for window (which must outlive nothing: the filter is its child).
    static void watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
