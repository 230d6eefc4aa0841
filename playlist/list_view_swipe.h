// Telling horizontal swipes from vertical scrolling over the playlist.
//
// The first scroll event of a gesture decides its direction for the whole
// gesture: a horizontal gesture posts steps to the right or left (which slide
// the file list away or back), a vertical one passes every event on to the
// table's own scrolling. A gesture never mixes the two.
//
// Thread: main thread (the list view's events).
#pragma once

#include <optional>

enum class SwipePostKind { Right, Left, RightLeftEnd, Wheel };

struct SwipePost {
    SwipePostKind kind;
    double amount = 0.0;  // the horizontal delta of a Right or Left step
};

class ListViewSwipe {
public:
    // beginGestureWithEvent:
    void beginGesture();
    // scrollWheel: with the event's scrolling deltas.
    std::optional<SwipePost> scrollWheel(double dx, double dy);
    // endGestureWithEvent:
    std::optional<SwipePost> endGesture();

    bool isInMiddle = false;
    int modeScroll = 0;   // 0 undecided, 1 horizontal, 2 vertical
    int countScroll = 0;  // scroll events of this gesture
};
