// The four pointer areas over the main window's content: the control-bar strip
// at the bottom, the title-bar corner, the window buttons inside it, and the
// whole window. The controller shows and hides the bars as the pointer enters
// and leaves them; this class turns pointer positions into those crossings.
// Positions are bottom-left, local to the content view. Main thread only.
#pragma once

#include "window/screen_coordinates.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

inline const QString kAreaController = QStringLiteral("controller");
inline const QString kAreaTitleBar = QStringLiteral("titlebar");
inline const QString kAreaTrafficLight = QStringLiteral("trafficLight");
inline const QString kAreaWindow = QStringLiteral("window");

struct TrackingArea {
    QString where;  // the area's name, as the enter and exit handlers receive it
    Frame rect;
};

// The areas for a content view of the given size, in the order they are installed.
std::array<TrackingArea, 4> trackingAreasFor(QSizeF content);

struct AreaCrossing {
    QString where;
    bool entered = false;  // false: exited
};

class TrackingAreaWatcher {
public:
    // Rebuilds the areas for a new content size; the pointer's state is kept and
    // re-evaluated at its next report.
    void install(QSizeF content);
    // The pointer is at point (nullopt: it left the content view). Exits come first.
    std::vector<AreaCrossing> pointerAt(std::optional<QPointF> point);

private:
    static bool contains(const Frame& rect, QPointF point);

    std::array<TrackingArea, 4> areas_{};
    std::array<bool, 4> inside_{};
};
