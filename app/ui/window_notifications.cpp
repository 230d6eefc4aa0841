/*
 * Gives a watched widget a child event filter that posts its close, move and resize events, while
 * changes of screen arrive by a signal of the native window behind it.
 */
#include "app/ui/window_notifications.h"

#include "platform/notification_center.h"

#include <QEvent>
#include <QWidget>
#include <QScreen>
#include <QWindow>

void WindowNotifications::watch(QWidget* window) {
    auto* filter = new WindowNotifications(window);
    window->installEventFilter(filter);
    // The native window exists only once the widget is shown or winId() is asked for.
    window->winId();
    if (QWindow* handle = window->windowHandle()) {
        // With the filter as context, the connection ends when the filter is destroyed along with
        // its window.
        QObject::connect(handle, &QWindow::screenChanged, filter, [window] {
            NotificationCenter::defaultCenter().post(QStringLiteral("NSWindowDidChangeScreenNotification"), window);
        });
    }
}

bool WindowNotifications::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window) return false;
    auto& center = NotificationCenter::defaultCenter();
    // Filters run before the widget's own handler, so the close is posted before the widget has
    // accepted or ignored it.
    switch (event->type()) {
    case QEvent::Close: center.post(QStringLiteral("NSWindowWillCloseNotification"), window); break;
    case QEvent::Move: center.post(QStringLiteral("NSWindowDidMoveNotification"), window); break;
    case QEvent::Resize: center.post(QStringLiteral("NSWindowDidResizeNotification"), window); break;
    default: break;
    }
    // False lets the event go on to the widget.
    return false;
}
