#include "playlist/list_view_swipe.h"

#include <cmath>

namespace {

constexpr int kUndecided = 0;
constexpr int kHorizontal = 1;
constexpr int kVertical = 2;

}  // namespace

void ListViewSwipe::beginGesture() {
    isInMiddle = true;
    countScroll = 0;
    modeScroll = kUndecided;
}

std::optional<SwipePost> ListViewSwipe::scrollWheel(double dx, double dy) {
    if (!isInMiddle || (dx == 0.0 && dy == 0.0)) return std::nullopt;
    ++countScroll;
    const bool vertical = std::fabs(dx) <= std::fabs(dy);
    if (modeScroll == kUndecided) modeScroll = vertical ? kVertical : kHorizontal;
    if (vertical) {
        if (modeScroll == kVertical) return SwipePost{SwipePostKind::Wheel};
        return std::nullopt;
    }
    if (modeScroll != kHorizontal) return std::nullopt;
    return SwipePost{dx > 0.0 ? SwipePostKind::Right : SwipePostKind::Left, dx};
}

std::optional<SwipePost> ListViewSwipe::endGesture() {
    // After a vertical gesture isInMiddle stays set: scroll events keep
    // reaching the table as vertical ones until the next gesture begins.
    if (modeScroll == kVertical) return std::nullopt;
    isInMiddle = false;
    return SwipePost{SwipePostKind::RightLeftEnd};
}
