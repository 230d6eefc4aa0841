// The geometry of the slide between the file list and the group list.
//
// A snapshot of the file list lies over the table; its horizontal centre rests
// at b (originalPositionX). Sliding it right to 3b uncovers the group list from
// the left, and the table draws only the uncovered width (c - b). A swipe that
// ends at or before 2.2 b snaps back to the file list; one beyond completes.
//
// Thread: the controller holds modeMutex around every step.
#pragma once

// Durations of the snapshot's movement, in seconds.
inline constexpr double kSlideAnimationSeconds = 0.4;    // the button's and the instant return's slide
inline constexpr double kSwipeStepSeconds = 0.1;         // one swipe step catching up with the fingers
inline constexpr double kSwipeCompletionSeconds = 0.2;   // a released swipe finishing towards the group list
// The fully slid position is this many times the resting one.
inline constexpr double kSlidFactor = 3.0;
// A released swipe at or before this many times the resting position snaps back.
inline constexpr double kSnapBackFactor = 2.2;
// The amount of the step that snaps a released swipe back.
inline constexpr double kSnapBackAmount = -350.0;

struct SlideState {
    int playlistMode = 1;        // 1 file list, 0 group list
    bool hasSnapshot = false;
    double restingX = 0.0;       // b
    double positionX = 0.0;      // the snapshot's centre
    double newSnapshotX = 0.0;   // where a snapshot made now rests (the list area's centre)
};

enum class TableWidth { Unchanged, Uncovered, All };

struct SlideStep {
    bool ignored = true;
    bool makesSnapshot = false;   // a new snapshot replaces the old one; b is taken from it
    double restingX = 0.0;        // b after the step
    double targetX = 0.0;         // t
    double positionX = 0.0;       // the position the snapshot goes to
    double seconds = 0.0;         // how long it takes there; 0 moves at once
    bool hideAtOnce = false;      // the snapshot disappears without moving back
    bool hideWhenBack = false;    // the snapshot disappears when it is back at b
    TableWidth width = TableWidth::Unchanged;
    double uncoveredWidth = 0.0;  // swidth when width is Uncovered
    bool showsGroupList = false;  // playlistMode becomes 0
    bool showsFileList = false;   // playlistMode becomes 1
};

// movePlaylistLayerAmount:original:effect:gesture:
SlideStep planSlideStep(const SlideState& state, double amount, bool original, bool effect, bool gesture);

enum class SwipeEndAction { Nothing, SnapBack, Complete };
// myListViewScrollGestureRightLeftEnd: what a released swipe does.
SwipeEndAction swipeEndAction(const SlideState& state);

inline double clampedSlidePosition(double target, double restingX) {
    const double slid = kSlidFactor * restingX;
    return target < restingX ? restingX : (target > slid ? slid : target);
}
