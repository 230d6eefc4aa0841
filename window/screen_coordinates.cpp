#include "window/screen_coordinates.h"

#include <QGuiApplication>
#include <QScreen>

Frame makeFrame(QPointF origin, QSizeF size) {
    return {origin.x(), origin.y(), size.width(), size.height()};
}

Frame frameFromTopLeft(const QRectF& rect, double spaceHeight) {
    return {rect.x(), spaceHeight - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QRectF topLeftFromFrame(const Frame& frame, double spaceHeight) {
    return {frame.x, spaceHeight - (frame.y + frame.height), frame.width, frame.height};
}

double desktopFlipHeight() {
    // The primary screen anchors desktop coordinates, as the first screen does on
    // the desktops whose conventions the saved frames follow.
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return 0.0;
    }
    const QRect geometry = primary->geometry();
    return geometry.y() + geometry.height();
}

Frame visibleFrameOf(const QScreen* screen) {
    if (!screen) {
        return {};
    }
    return frameFromTopLeft(QRectF(screen->availableGeometry()), desktopFlipHeight());
}
