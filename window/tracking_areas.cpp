/*
 * Lays four rectangles over the content view and reports which of them the pointer entered or left
 * since its last report. Each rectangle is paired by index with a remembered inside flag, so the
 * order of the areas must not change between installs. Before the first install the rectangles are
 * empty and contain no point.
 */
#include "window/tracking_areas.h"

namespace {

// Height of the strip at the bottom that reveals the control bar.
constexpr double kControllerStripHeight = 55.0;
// The corner that reveals the title bar, and the window buttons inside it.
constexpr double kTitleBarWidth = 74.0;
constexpr double kTitleBarHeight = 34.0;
constexpr double kTrafficLightX = 6.0;
constexpr double kTrafficLightTopInset = 24.0;
constexpr double kTrafficLightWidth = 58.0;
constexpr double kTrafficLightHeight = 16.0;

}  // namespace

// The top corner is measured down from h: at height 540 the title bar covers y 506 to 540 and the
// buttons 516 to 532.
std::array<TrackingArea, 4> trackingAreasFor(QSizeF content) {
    const double w = content.width();
    const double h = content.height();
    return {{
        {kAreaController, {0.0, 0.0, w, kControllerStripHeight}},
        {kAreaTitleBar, {0.0, h - kTitleBarHeight, kTitleBarWidth, kTitleBarHeight}},
        {kAreaTrafficLight,
         {kTrafficLightX, h - kTrafficLightTopInset, kTrafficLightWidth, kTrafficLightHeight}},
        {kAreaWindow, {0.0, 0.0, w, h}},
    }};
}

void TrackingAreaWatcher::install(QSizeF content) {
    areas_ = trackingAreasFor(content);
}

bool TrackingAreaWatcher::contains(const Frame& rect, QPointF point) {
    return point.x() >= rect.x && point.x() < rect.maxX() && point.y() >= rect.y &&
           point.y() < rect.maxY();
}

std::vector<AreaCrossing> TrackingAreaWatcher::pointerAt(std::optional<QPointF> point) {
    std::vector<AreaCrossing> exits;
    std::vector<AreaCrossing> entries;
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        const bool now = point && contains(areas_[i].rect, *point);
        if (now != inside_[i]) {
            inside_[i] = now;
            (now ? entries : exits).push_back({areas_[i].where, now});
        }
    }
    // With a single list, moving from the title-bar corner to the bottom strip would report the
    // strip's entry first, as its index is lower.
    exits.insert(exits.end(), entries.begin(), entries.end());
    return exits;
}
