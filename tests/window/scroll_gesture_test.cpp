/*
 * Checks how scroll, wheel, pinch and swipe input becomes named posts, resize steps or seek times.
 * The tracker is stateful: beginGesture opens a gesture, the first non-zero event locks its axis,
 * and later events post only at intervals and along that axis until endGesture. Wheels that report
 * no phases go through a separate entry that needs no begin or end from the caller. The pinch,
 * magnify and swipe functions are free functions that take the amount directly.
 */
#include "window/scroll_gesture.h"

#include <gtest/gtest.h>

namespace {

// Plays one whole gesture and keeps only the events that produced a post, so the size of the
// result shows how many were silent.
std::vector<GesturePost> runGesture(ScrollGestureTracker& tracker,
                                    const std::vector<std::pair<float, float>>& deltas) {
    std::vector<GesturePost> posts;
    tracker.beginGesture();
    for (const auto& [dx, dy] : deltas) {
        if (auto post = tracker.scrollWheel(dx, dy)) {
            posts.push_back(*post);
        }
    }
    tracker.endGesture();
    return posts;
}

TEST(ScrollGesture, LongHorizontalSwipePostsFirstAndEveryFifth) {
    ScrollGestureTracker tracker;
    // Of the twelve events, numbers 1, 5 and 10 post, which makes three.
    const std::vector<std::pair<float, float>> deltas(12, {6.0f, 0.5f});
    const auto posts = runGesture(tracker, deltas);
    ASSERT_EQ(posts.size(), 3u);
    for (const GesturePost& post : posts) {
        EXPECT_EQ(post.name, "MYScrollGestureRight");
        EXPECT_EQ(post.amount, 6.0f);
    }
}

TEST(ScrollGesture, DiagonalMostlyHorizontalOnlySeeks) {
    ScrollGestureTracker tracker;
    // Starts horizontally, drifts vertical on events 5 and 10: locked out.
    std::vector<std::pair<float, float>> deltas(12, {-4.0f, -3.0f});
    // Indexes 4 and 9 are events 5 and 10, the only later ones due to post. Both are mainly
    // vertical while the axis was locked horizontal by event 1 (4 against 3), so only the first
    // post remains.
    deltas[4] = {-1.0f, -5.0f};
    deltas[9] = {-2.0f, -6.0f};
    const auto posts = runGesture(tracker, deltas);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, "MYScrollGestureLeft");
    EXPECT_EQ(posts[0].amount, -4.0f);
}

TEST(ScrollGesture, VerticalNamesAndTieGoesVertical) {
    ScrollGestureTracker tracker;
    auto posts = runGesture(tracker, {{2.0f, 2.0f}});
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, "MYScrollGestureDown");
    posts = runGesture(tracker, {{0.0f, -1.5f}});
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, "MYScrollGestureUp");
    EXPECT_EQ(posts[0].amount, -1.5f);
}

TEST(ScrollGesture, ZeroEventsDoNotCount) {
    ScrollGestureTracker tracker;
    // Four non-zero events stop one short of the next post at the fifth. Counting the zeros would
    // reach it.
    std::vector<std::pair<float, float>> deltas{{0, 0}, {5, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 0}};
    EXPECT_EQ(runGesture(tracker, deltas).size(), 1u);  // events 1..4 after the zeros
    EXPECT_EQ(tracker.countScroll(), 4);
}

TEST(ScrollGesture, NothingOutsideAGesture) {
    ScrollGestureTracker tracker;
    EXPECT_FALSE(tracker.scrollWheel(10.0f, 0.0f));
    tracker.beginGesture();
    tracker.endGesture();
    EXPECT_FALSE(tracker.scrollWheel(10.0f, 0.0f));  // momentum after the fingers lift
}

TEST(ScrollGesture, NewGestureRelocksAxis) {
    ScrollGestureTracker tracker;
    runGesture(tracker, {{5.0f, 0.0f}});
    // The axis stays readable after the gesture ends; the next beginGesture clears it together
    // with the count.
    EXPECT_EQ(tracker.modeScroll(), ScrollGestureTracker::ModeHorizontal);
    tracker.beginGesture();
    EXPECT_EQ(tracker.modeScroll(), ScrollGestureTracker::ModeNone);
    EXPECT_EQ(tracker.countScroll(), 0);
}

TEST(ScrollGesture, EachWheelNotchIsAOneEventGesture) {
    ScrollGestureTracker tracker;
    // Qt reports 120 units per notch, so 240 is two notches. Each is the first event of its own
    // gesture and therefore posts; inside one shared gesture the second would be silent.
    auto posts = tracker.wheelWithoutPhases({0, 240});  // two notches turned up, away from the user
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].name, "MYScrollGestureUp");  // volume up
    EXPECT_EQ(posts[1].name, "MYScrollGestureUp");
    EXPECT_FALSE(tracker.isInMiddle());
    posts = tracker.wheelWithoutPhases({0, -120});  // one notch down, towards the user
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, "MYScrollGestureDown");
}

TEST(ScrollGesture, FineWheelStepsWaitForAFullNotch) {
    ScrollGestureTracker tracker;
    // Half a notch posts nothing but is remembered, so the next -60 completes -120. Nothing is
    // left over after that, and the later 120 is a full notch the other way.
    EXPECT_TRUE(tracker.wheelWithoutPhases({-60, 0}).empty());
    const auto posts = tracker.wheelWithoutPhases({-60, 0});  // Qt: negative x is a tilt to the right
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, "MYScrollGestureRight");
    EXPECT_EQ(posts[0].amount, 3.0f);  // a tilt notch seeks 1 s forward
    const auto back = tracker.wheelWithoutPhases({120, 0});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "MYScrollGestureLeft");
}

TEST(Magnify, PostsBySign) {
    EXPECT_EQ(magnifyPost(0.2f)->name, "MYMagnifyInc");
    EXPECT_EQ(magnifyPost(-0.1f)->name, "MYMagnifyDec");
    EXPECT_EQ(magnifyPost(-0.1f)->amount, -0.1f);
    EXPECT_FALSE(magnifyPost(0.0f));
}

// The expected values fit one step per 0.04: 0.2 gives 5 and -0.12 gives -3, with the sign kept in
// the step count as well as in the grow flag. The second argument lets 0.005, otherwise ignored,
// count as one step.
TEST(Pinch, ThresholdAndSteps) {
    EXPECT_FALSE(pinchResize(0.005f, false));
    const auto grow = pinchResize(0.2f, false);
    ASSERT_TRUE(grow);
    EXPECT_TRUE(grow->grow);
    EXPECT_EQ(grow->steps, 5);
    const auto shrink = pinchResize(-0.12f, false);
    ASSERT_TRUE(shrink);
    EXPECT_FALSE(shrink->grow);
    EXPECT_EQ(shrink->steps, -3);
    const auto amplified = pinchResize(0.005f, true);
    ASSERT_TRUE(amplified);
    EXPECT_EQ(amplified->steps, 1);
}

TEST(Swipe, AmountNineSeeksThreeSeconds) {
    // Three units of swipe make one second, and the sign gives the direction.
    EXPECT_DOUBLE_EQ(swipeSeekSeconds(9.0f), 3.0);
    EXPECT_DOUBLE_EQ(swipeSeekSeconds(-4.5f), -1.5);
}

}  // namespace
