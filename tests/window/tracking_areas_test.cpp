/*
 * Checks the rectangles computed for a content size and the enter and exit crossings reported as
 * the pointer moves between them. The watcher carries state from call to call: install sets the
 * areas, pointerAt compares the new position with the last one it was given, and nullopt stands
 * for a pointer outside them all. Heights count upwards from the bottom edge, so y 20 lies in the
 * controller strip.
 */
#include "window/tracking_areas.h"

#include <gtest/gtest.h>

namespace {

TEST(TrackingAreas, RectanglesForContentSize) {
    const auto areas = trackingAreasFor({800, 450});
    EXPECT_EQ(areas[0].where, "controller");
    EXPECT_EQ(areas[0].rect, (Frame{0, 0, 800, 55}));
    EXPECT_EQ(areas[1].where, "titlebar");
    // 416 + 34 = 450: the area ends at the top edge.
    EXPECT_EQ(areas[1].rect, (Frame{0, 416, 74, 34}));
    EXPECT_EQ(areas[2].where, "trafficLight");
    EXPECT_EQ(areas[2].rect, (Frame{6, 426, 58, 16}));
    EXPECT_EQ(areas[3].where, "window");
    EXPECT_EQ(areas[3].rect, (Frame{0, 0, 800, 450}));
}

// Keeps the reported order, so the comparisons check order as well.
std::vector<QString> names(const std::vector<AreaCrossing>& crossings, bool entered) {
    std::vector<QString> result;
    for (const AreaCrossing& c : crossings) {
        if (c.entered == entered) {
            result.push_back(c.where);
        }
    }
    return result;
}

TEST(TrackingAreas, CrossingsFollowThePointer) {
    TrackingAreaWatcher watcher;
    watcher.install({800, 450});
    auto crossings = watcher.pointerAt(QPointF(400, 20));
    EXPECT_EQ(names(crossings, true), (std::vector<QString>{"controller", "window"}));
    EXPECT_TRUE(watcher.pointerAt(QPointF(410, 30)).empty());

    crossings = watcher.pointerAt(QPointF(20, 430));
    EXPECT_EQ(names(crossings, false), std::vector<QString>{"controller"});
    EXPECT_EQ(names(crossings, true), (std::vector<QString>{"titlebar", "trafficLight"}));
    EXPECT_FALSE(crossings.front().entered);  // exits are reported first

    crossings = watcher.pointerAt(std::nullopt);
    EXPECT_EQ(names(crossings, false), (std::vector<QString>{"titlebar", "trafficLight", "window"}));
}

TEST(TrackingAreas, ResizeReevaluatesAtNextPointerReport) {
    TrackingAreaWatcher watcher;
    watcher.install({800, 450});
    watcher.pointerAt(QPointF(700, 400));
    // (700, 400) lies outside 640 x 360, yet the exit comes out with the next pointer report, even
    // for an unmoved pointer.
    watcher.install({640, 360});
    EXPECT_EQ(names(watcher.pointerAt(QPointF(700, 400)), false), std::vector<QString>{"window"});
}

}  // namespace
