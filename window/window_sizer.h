// Sizing arithmetic of the main window: the movie's size fitted to the chosen
// display aspect ratio and to the visible frame of the window's screen, the
// 16-point size steps, the picture rectangle in full screen, and where a window
// must move to lie inside the visible frame. Pure functions of their inputs; the
// controller feeds them the window's current geometry and applies the results.
//
// Sizes derived from a ratio are "rounded below": 0.5 added, then truncated. The
// screen ratio is compared in single precision, as are the values the rules say
// pass through it, so the results match the saved frames of earlier runs exactly.
#pragma once

#include "window/screen_coordinates.h"

#include <QPointF>
#include <QSizeF>

// The narrowest content the main window ever gets, in points.
inline constexpr double kMinimumContentWidth = 640.0;
// One size step of Increase/Decrease Size and of a pinch moves the leading side by this much.
inline constexpr int kSizeStepPoints = 16;

double roundedBelow(double value);

struct VisibleOriginResult {
    QPointF origin;
    bool unchanged = true;  // the window already lay inside the visible frame
};

class WindowSizer {
public:
    // cRatio: width / height of the picture in force; visible: the screen's visible frame.
    WindowSizer(double cRatio, const Frame& visible) : cRatio_(cRatio), visible_(visible) {}

    double cRatio() const { return cRatio_; }
    const Frame& visible() const { return visible_; }

    // width with the height cRatio gives it.
    QSizeF sizeAtWidth(double width) const;
    // The natural size fitted to cRatio along the side the screen's ratio favours.
    QSizeF naturalSize(QSizeF natural) const;
    // The largest size of ratio cRatio inside the visible frame.
    QSizeF maximumSize() const;
    // size, widened to the minimum width or shrunk to maximumSize when it does not fit.
    QSizeF limitedSize(QSizeF size) const;
    // content moved by steps of 16 points on its leading side (the side the screen limits).
    QSizeF multipliedSize(QSizeF content, int steps) const;
    // rect with its height fitted to cRatio, keeping its top edge.
    Frame ratioRect(const Frame& rect) const;
    // The picture rect centred inside a full-screen window of the given size.
    Frame fullViewRect(QSizeF fullWindow) const;

    bool isMaximumSize(QSizeF content) const;
    bool isOverSize(QSizeF content) const;
    static bool isMinimumSize(QSizeF content);
    static bool isRealSize(QSizeF window, QSizeF natural);

    // window's origin moved so that it lies inside the visible frame.
    VisibleOriginResult visibleOrigin(const Frame& window) const;
    QPointF centeredOrigin(QSizeF window) const;

private:
    float screenRatio() const;
    bool ratioAtLeastScreen() const;

    double cRatio_;
    Frame visible_;
};
