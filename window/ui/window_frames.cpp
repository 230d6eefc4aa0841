/*
 * Bridges Qt's top-left desktop rectangles and the bottom-left Frame values the sizing code works
 * in. windowFrame and setWindowFrame flip about the same desktopFlipHeight(), so a frame that is
 * read can be written back in the same terms. Moving a window by its origin is a read of the
 * current frame followed by a full frame write.
 */
#include "window/ui/window_frames.h"

#include "window/saved_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QScreen* screenOfWindow(const QWidget* window) {
    QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

Frame visibleFrameOfWindow(const QWidget* window) {
    return visibleFrameOf(screenOfWindow(window));
}

Frame windowFrame(const QWidget* window) {
    return frameFromTopLeft(QRectF(window->frameGeometry()), desktopFlipHeight());
}

void setWindowFrame(QWidget* window, const Frame& frame) {
    const QRect outer = topLeftFromFrame(frame, desktopFlipHeight()).toRect();
    // Qt sizes the client area; the decorations the window manager adds keep their size.
    const QSize decorations = window->frameGeometry().size() - window->geometry().size();
    window->move(outer.topLeft());
    // With a 30 pixel title bar and no borders, an outer frame of 800 x 630 gives a client area of
    // 800 x 600.
    window->resize(outer.size() - decorations);
}

void setWindowOrigin(QWidget* window, QPointF origin) {
    const Frame current = windowFrame(window);
    setWindowFrame(window, {origin.x(), origin.y(), current.width, current.height});
}

QString savedFrameOfWindow(const QWidget* window) {
    return savedFrameString(windowFrame(window));
}

int attachedScreenCount() {
    return static_cast<int>(QGuiApplication::screens().size());
}

std::uint32_t displayIdOfScreen(const QScreen* screen) {
    const auto index = QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen));
    return index < 0 ? 0u : static_cast<std::uint32_t>(index);
}
