/*
 * Plans the slide between the file list and the group list without moving anything itself.
 * planSlideStep picks a direction and returns a SlideStep for the caller to carry out, and
 * swipeEndAction decides from the resulting position what a released swipe does. The caller has to
 * carry positions over into the next SlideState.
 */
#include "playlist/playlist_slide_rules.h"

#include <algorithm>

namespace {

SlideStep towardsGroupList(const SlideState& state, double amount, bool gesture) {
    SlideStep step;
    step.ignored = false;
    step.makesSnapshot = true;
    // This step makes a new snapshot, so b is where that one will rest, not the old restingX.
    const double b = state.newSnapshotX;
    const double slid = kSlidFactor * b;
    step.restingX = b;
    step.targetX = b + amount;
    const double clamped = clampedSlidePosition(step.targetX, b);
    step.positionX = gesture ? clamped : slid;
    step.seconds = gesture ? kSwipeStepSeconds : kSlideAnimationSeconds;
    // Without a gesture the snapshot goes all the way, so the table shows whole.
    if (gesture && step.targetX < slid) {
        step.width = TableWidth::Uncovered;
        // With b = 100 and a swipe of 50 the centre goes to 150 and 50 points are uncovered. From
        // 300 on the table shows whole.
        step.uncoveredWidth = clamped - b;
    } else {
        step.width = TableWidth::All;
    }
    step.showsGroupList = true;
    return step;
}

SlideStep towardsFileList(const SlideState& state, double amount, bool effect, bool gesture) {
    SlideStep step;
    step.ignored = false;
    const double b = state.restingX;
    step.restingX = b;
    // Counted from the current position, so successive swipe steps add up: at 180 with b = 100, an
    // amount of -30 leads to 150, still 50 uncovered, and -350 is clamped to 100, which counts as
    // back.
    step.targetX = state.positionX + amount;
    const double clamped = clampedSlidePosition(step.targetX, b);
    step.positionX = gesture ? clamped : b;
    const double animated = gesture ? kSwipeStepSeconds : kSlideAnimationSeconds;
    step.seconds = effect ? animated : 0.0;
    step.hideAtOnce = !effect;
    const bool back = !gesture || std::min(step.targetX, kSlidFactor * b) <= b;
    if (back) {
        step.width = TableWidth::All;
        step.showsFileList = true;
        step.hideWhenBack = effect;
    } else {
        step.width = TableWidth::Uncovered;
        step.uncoveredWidth = clamped - b;
    }
    return step;
}

}  // namespace

SlideStep planSlideStep(const SlideState& state, double amount, bool original, bool effect, bool gesture) {
    if (!original) {
        // A swipe that is not to the right is ignored here, while a step without a gesture always
        // goes through, whatever its amount.
        if (amount > 0.0 || !gesture) return towardsGroupList(state, amount, gesture);
        return SlideStep{};
    }
    if (state.playlistMode == 1 || !state.hasSnapshot) return SlideStep{};
    return towardsFileList(state, amount, effect, gesture);
}

SwipeEndAction swipeEndAction(const SlideState& state) {
    if (!state.hasSnapshot) return SwipeEndAction::Nothing;
    const double b = state.restingX;
    // Exact comparison works because clampedSlidePosition returns these same two values at its
    // ends; there the slide is already finished.
    if (state.positionX == b || state.positionX == kSlidFactor * b) return SwipeEndAction::Nothing;
    // With b = 100, a release at 210 snaps back and one at 230 completes.
    return state.positionX <= kSnapBackFactor * b ? SwipeEndAction::SnapBack : SwipeEndAction::Complete;
}
