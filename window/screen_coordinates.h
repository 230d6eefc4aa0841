// Window geometry works in desktop coordinates whose origin is the bottom-left
// corner of the primary screen, y growing upwards: every sizing and placement
// rule (and the saved-frame strings in the settings store) is stated that way.
// Qt works top-left, y growing downwards. This module is the one place where the
// two meet; everything else in window/ speaks bottom-left `Frame`s only.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QScreen;

// A rectangle in bottom-left coordinates: (x, y) is its bottom-left corner.
struct Frame {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    QPointF origin() const { return {x, y}; }
    QSizeF size() const { return {width, height}; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool operator==(const Frame&) const = default;
};

Frame makeFrame(QPointF origin, QSizeF size);

// Converts between a top-left rectangle and a bottom-left frame inside a space of
// the given height (the primary screen's height for desktop coordinates, a view's
// height for coordinates local to that view). The flip is its own inverse.
Frame frameFromTopLeft(const QRectF& rect, double spaceHeight);
QRectF topLeftFromFrame(const Frame& frame, double spaceHeight);

// Height of the space desktop coordinates are flipped in; 0 without any screen.
double desktopFlipHeight();

// The screen's visible frame (availableGeometry: the screen minus panels and
// docks) in bottom-left desktop coordinates; all zero when screen is null.
Frame visibleFrameOf(const QScreen* screen);
