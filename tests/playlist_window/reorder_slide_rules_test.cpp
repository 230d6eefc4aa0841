// Drag reordering of file rows, the slide's geometry and the telling of swipes
// from scrolling.
#include "playlist/list_view_swipe.h"
#include "playlist/playlist_reorder.h"
#include "playlist/playlist_slide_rules.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules for dragging rows, sliding between the two lists and reading swipes, as plain
// calls without a window. The playlist built here writes an entry's number into its name,
// position, audio track, done flag and size, so a drop that leaves one array behind shows up as a
// mismatch. The slide tests feed a state and a step into the planner and compare the returned
// plan, with distances written as multiples of one constant. The swipe object keeps state between
// events, so its tests begin a gesture, feed it deltas and end it, in that order.
PlayListArrays fiveEntries() {
    PlayListArrays plist1;
    plist1.cleanAndAllocPlayBeforeRestoring();
    for (int i = 0; i < 5; ++i)
        plist1.append(QUrl::fromLocalFile(QStringLiteral("/tv/E%1.mkv").arg(i)), EntryRecord{double(i), i, {}, {}, i % 2 == 1});
    plist1.setPlaySize({"0:00", "0:01", "0:02", "0:03", "0:04"});
    return plist1;
}

// Recovers the entry numbers from the second character of the file name, so E3.mkv gives 3. This
// works for single digits, which is enough for five entries.
QList<int> order(const PlayListArrays& plist1) {
    QList<int> entries;
    for (const QUrl& url : plist1.playList()) entries.append(url.fileName().mid(1, 1).toInt());
    return entries;
}

// The drop row counts gaps in the numbering before the move, so 5 means below the last of five
// rows. The selected rows are where the dragged entries end up, in the new numbering.
struct DropCase {
    QList<int> dragged;
    int dropRow;
    QList<int> order;
    QList<int> selected;
};

class Drop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drop, MovesTheDraggedEntriesTogetherInTheirOrder) {
    PlayListArrays plist1 = fiveEntries();
    const QList<int> moved = moveDraggedEntries(plist1, GetParam().dragged, GetParam().dropRow);
    EXPECT_EQ(order(plist1), GetParam().order);
    EXPECT_EQ(moved, GetParam().selected);
    // Every array moved with the names.
    for (int row = 0; row < 5; ++row) {
        // The expected values come from the entry now standing in the row, not from the row
        // number, so an array that kept its old order fails wherever the names moved.
        const int entry = order(plist1).at(row);
        EXPECT_DOUBLE_EQ(plist1.playTime().at(row), entry);
        EXPECT_EQ(plist1.playAudio().at(row), entry);
        EXPECT_EQ(plist1.playDone().at(row), entry % 2 == 1);
        EXPECT_EQ(plist1.playSize().at(row), QStringLiteral("0:0%1").arg(entry));
    }
}

// For rows 0 and 4 dropped at 2, one dragged row lies above the gap, so the block goes in at 2 - 1
// = 1 among the remaining 1, 2, 3. That gives 1, 0, 4, 2, 3 with rows 1 and 2 selected.
INSTANTIATE_TEST_SUITE_P(
    Rows, Drop,
    ::testing::Values(DropCase{{1, 3}, 4, {0, 2, 1, 3, 4}, {2, 3}},   // after the former row 2
                      DropCase{{3, 1}, 4, {0, 2, 1, 3, 4}, {2, 3}},   // the drag's order does not matter
                      DropCase{{0}, 5, {1, 2, 3, 4, 0}, {4}},         // below the last row
                      DropCase{{3, 4}, 0, {3, 4, 0, 1, 2}, {0, 1}},
                      DropCase{{2}, 2, {0, 1, 2, 3, 4}, {2}},         // onto itself
                      DropCase{{0, 4}, 2, {1, 0, 4, 2, 3}, {1, 2}},
                      DropCase{{7, -1}, 2, {0, 1, 2, 3, 4}, {}}));    // rows outside the playlist

TEST(DragArchive, RoundTripsAndRefusesOtherData) {
    // The rows come back in ascending order, whatever order they were archived in.
    EXPECT_EQ(unarchivedRowIndexes(archivedRowIndexes({3, 1})), (QList<int>{1, 3}));
    // An empty drag is still a valid archive and yields an empty list, which differs from the
    // missing value returned for foreign data.
    EXPECT_EQ(unarchivedRowIndexes(archivedRowIndexes({})), QList<int>{});
    EXPECT_FALSE(unarchivedRowIndexes(QByteArray("not an archive")));
    // Both dragged rows lie above row 4, so the index after taking them out is 4 - 2 = 2.
    EXPECT_EQ(insertionIndexForDrop({1, 3}, 4), 2);
}

constexpr double kB = 150.0;  // a list area 300 points wide

SlideState fileList() { return SlideState{1, false, 0.0, 0.0, kB}; }
// A group list in mid-slide: the snapshot exists, rests at 150 and currently stands at the given
// position. Fully slid is three times the rest, 450.
SlideState groupList(double position) { return SlideState{0, true, kB, position, kB}; }

TEST(SlideStep, FirstSwipeStepMakesTheSnapshotAndShowsTheGroupListAsWideAsUncovered) {
    // After the state and the delta, the flags say whether the slide goes back to the file list,
    // whether it is animated and whether a gesture drives it.
    const SlideStep step = planSlideStep(fileList(), 5.0, false, true, true);
    EXPECT_FALSE(step.ignored);
    EXPECT_TRUE(step.makesSnapshot);
    EXPECT_DOUBLE_EQ(step.restingX, kB);
    EXPECT_DOUBLE_EQ(step.positionX, kB + 5.0);
    EXPECT_DOUBLE_EQ(step.seconds, 0.1);
    EXPECT_EQ(step.width, TableWidth::Uncovered);
    // The uncovered part is the distance from the rest: 155 - 150 = 5.
    EXPECT_DOUBLE_EQ(step.uncoveredWidth, 5.0);
    EXPECT_TRUE(step.showsGroupList);
}

TEST(SlideStep, LeftwardSwipeInTheFileListDoesNothing) {
    EXPECT_TRUE(planSlideStep(fileList(), -5.0, false, true, true).ignored);
    // ... and nothing goes back while the file list shows.
    EXPECT_TRUE(planSlideStep(fileList(), -5.0, true, true, true).ignored);
}

TEST(SlideStep, WithoutAGestureTheSnapshotGoesAllTheWayIn04Seconds) {
    const SlideStep step = planSlideStep(fileList(), 0.0, false, true, false);
    EXPECT_DOUBLE_EQ(step.positionX, 3 * kB);
    EXPECT_DOUBLE_EQ(step.seconds, 0.4);
    EXPECT_EQ(step.width, TableWidth::All);
}

TEST(SlideStep, StepsAreClampedBetweenRestAndFullySlid) {
    // 440 + 350 would be 790, so the position stops at 450. The uncovered width is then 450 - 150
    // = 300, the full width of the list area.
    SlideStep step = planSlideStep(groupList(440.0), 350.0, true, true, true);
    EXPECT_DOUBLE_EQ(step.positionX, 3 * kB);
    EXPECT_EQ(step.width, TableWidth::Uncovered);
    EXPECT_DOUBLE_EQ(step.uncoveredWidth, 2 * kB);
    EXPECT_FALSE(step.showsFileList);

    // 300 - 350 would be -50, so the snapshot stops at its rest of 150. Having arrived there, it
    // is to be hidden and the file list shown.
    step = planSlideStep(groupList(300.0), -350.0, true, true, true);
    EXPECT_DOUBLE_EQ(step.positionX, kB);
    EXPECT_TRUE(step.showsFileList);
    EXPECT_TRUE(step.hideWhenBack);
    EXPECT_EQ(step.width, TableWidth::All);
}

TEST(SlideStep, InstantReturnHidesTheSnapshotWithoutMoving) {
    // The snapshot starts fully slid at 450. With animation off the plan puts it straight to its
    // rest in zero seconds.
    const SlideStep step = planSlideStep(groupList(3 * kB), 0.0, true, false, false);
    EXPECT_TRUE(step.showsFileList);
    EXPECT_TRUE(step.hideAtOnce);
    EXPECT_DOUBLE_EQ(step.seconds, 0.0);
    EXPECT_DOUBLE_EQ(step.positionX, kB);
    // Without a snapshot, or in the file list, it does nothing.
    EXPECT_TRUE(planSlideStep(fileList(), 0.0, true, false, false).ignored);
    EXPECT_TRUE(planSlideStep(SlideState{0, false, kB, kB, kB}, 0.0, true, false, false).ignored);
}

TEST(SwipeEnd, SnapsBackUpTo22TimesTheRestAndCompletesBeyond) {
    // The limit is 2.2 * 150 = 330 and belongs to the snapping side; 331 completes the slide. At
    // 150 and at 450 the snapshot already stands at an end, so nothing is left to do.
    EXPECT_EQ(swipeEndAction(groupList(2.2 * kB)), SwipeEndAction::SnapBack);
    EXPECT_EQ(swipeEndAction(groupList(200.0)), SwipeEndAction::SnapBack);
    EXPECT_EQ(swipeEndAction(groupList(2.2 * kB + 1.0)), SwipeEndAction::Complete);
    EXPECT_EQ(swipeEndAction(groupList(kB)), SwipeEndAction::Nothing);
    EXPECT_EQ(swipeEndAction(groupList(3 * kB)), SwipeEndAction::Nothing);
    EXPECT_EQ(swipeEndAction(fileList()), SwipeEndAction::Nothing);
}

// Events that post nothing leave no gap in the result, so the list can be shorter than the deltas.
std::vector<SwipePostKind> kinds(ListViewSwipe& swipe, const std::vector<std::pair<double, double>>& deltas) {
    std::vector<SwipePostKind> posted;
    for (const auto& [dx, dy] : deltas)
        if (const std::optional<SwipePost> post = swipe.scrollWheel(dx, dy)) posted.push_back(post->kind);
    return posted;
}

TEST(Swipe, TheFirstEventDecidesTheDirectionOfTheWholeGesture) {
    ListViewSwipe swipe;
    swipe.beginGesture();
    // The first event is mainly horizontal, which fixes the gesture. The mainly vertical {1, 9} is
    // then counted but posts nothing, while {-4, 0} still posts the opposite direction.
    EXPECT_EQ(kinds(swipe, {{6, 1}, {0, 0}, {1, 9}, {-4, 0}}),
              (std::vector<SwipePostKind>{SwipePostKind::Right, SwipePostKind::Left}));
    EXPECT_EQ(swipe.countScroll, 3);  // the empty event is not counted
    EXPECT_EQ(swipe.endGesture()->kind, SwipePostKind::RightLeftEnd);
    EXPECT_FALSE(swipe.isInMiddle);

    swipe.beginGesture();
    // The mirrored case: {1, 4} makes the gesture vertical, so the strongly horizontal {8, 1}
    // posts nothing.
    EXPECT_EQ(kinds(swipe, {{1, 4}, {8, 1}, {0, -3}}),
              (std::vector<SwipePostKind>{SwipePostKind::Wheel, SwipePostKind::Wheel}));
    EXPECT_FALSE(swipe.endGesture());  // a vertical gesture posts no end
    EXPECT_TRUE(swipe.isInMiddle);
}

TEST(Swipe, EventsOutsideAGestureAreIgnoredAndTheAmountIsTheHorizontalDelta) {
    ListViewSwipe swipe;
    // No gesture has begun yet, so even a clearly horizontal event is dropped.
    EXPECT_FALSE(swipe.scrollWheel(5, 0));
    swipe.beginGesture();
    const std::optional<SwipePost> post = swipe.scrollWheel(-7.5, 2);
    ASSERT_TRUE(post);
    EXPECT_EQ(post->kind, SwipePostKind::Left);
    // The amount keeps its sign and fraction; the vertical 2 is discarded.
    EXPECT_DOUBLE_EQ(post->amount, -7.5);
}

}  // namespace
