// A press on the window's background: a click until the pointer has travelled
// the start distance, then a move that keeps the grab offset.
#include "window/window_drag.h"

#include <gtest/gtest.h>

namespace {

using Step = WindowDragGesture::Step;

TEST(WindowDrag, TravelDecidesBetweenClickAndMove) {
    const struct {
        QPoint to;
        Step step;
    } rows[] = {
        {{100, 100}, Step::None}, {{102, 101}, Step::None}, {{97, 100}, Step::None},
        {{104, 100}, Step::Begin}, {{100, 96}, Step::Begin}, {{102, 102}, Step::Begin},
    };
    for (const auto& row : rows) {
        WindowDragGesture drag;
        drag.press({100, 100}, {10, 20});
        EXPECT_EQ(drag.move(row.to), row.step) << row.to.x() << "," << row.to.y();
        EXPECT_EQ(drag.release(), row.step == Step::Begin);
    }
}

TEST(WindowDrag, FollowsWithTheGrabOffsetUntilTheWindowManagerTakesOver) {
    WindowDragGesture drag;
    EXPECT_EQ(drag.move({500, 500}), Step::None);  // no press, no move
    drag.press({100, 100}, {10, 20});
    ASSERT_EQ(drag.move({110, 100}), Step::Begin);
    EXPECT_EQ(drag.followedTopLeft({110, 100}), QPoint(20, 20));
    EXPECT_EQ(drag.move({150, 40}), Step::Follow);
    EXPECT_EQ(drag.followedTopLeft({150, 40}), QPoint(60, -40));
    drag.handOverToWindowManager();
    EXPECT_EQ(drag.move({160, 50}), Step::None);
    EXPECT_TRUE(drag.release());
    EXPECT_FALSE(drag.isPressed());
    EXPECT_FALSE(drag.release());
}

}  // namespace
