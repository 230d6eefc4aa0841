#include "window/scroll_gesture.h"

#include <cmath>
#include <cstdlib>

namespace {

// Of a long gesture only every fifth event posts (after the first).
constexpr int kPostEveryNthEvent = 5;
// Qt reports wheel rotation in eighths of a degree; a standard notch is 15 degrees.
constexpr int kAngleUnitsPerNotch = 120;
// A notch scrolls as far as three lines of a trackpad swipe: a tilt-wheel notch seeks 1 s.
constexpr float kDeltaPerNotch = 3.0f;
// Pinches smaller than this are trackpad noise.
constexpr float kPinchThreshold = 0.01f;
// Size steps per unit of magnification.
constexpr float kPinchStepsPerUnit = 25.0f;
// Older trackpads report magnifications ten times smaller.
constexpr float kAmplifiedPinchFactor = 10.0f;
// A swipe's amount in points per second of seek.
constexpr double kSwipePointsPerSecond = 3.0;

}  // namespace

void ScrollGestureTracker::beginGesture() {
    isInMiddle_ = true;
    countScroll_ = 0;
    modeScroll_ = ModeNone;
}

void ScrollGestureTracker::endGesture() {
    isInMiddle_ = false;
}

std::optional<GesturePost> ScrollGestureTracker::scrollWheel(float deltaX, float deltaY) {
    if (!isInMiddle_ || (deltaX == 0.0f && deltaY == 0.0f)) {
        return std::nullopt;
    }
    ++countScroll_;
    const int axis = std::fabs(deltaX) > std::fabs(deltaY) ? ModeHorizontal : ModeVertical;
    if (countScroll_ == 1 && modeScroll_ == ModeNone) {
        modeScroll_ = axis;
    }
    const bool speaks = countScroll_ == 1 || countScroll_ % kPostEveryNthEvent == 0;
    if (!speaks || axis != modeScroll_) {
        return std::nullopt;
    }
    if (axis == ModeHorizontal) {
        return GesturePost{deltaX > 0.0f ? kScrollGestureRight : kScrollGestureLeft, deltaX};
    }
    return GesturePost{deltaY > 0.0f ? kScrollGestureDown : kScrollGestureUp, deltaY};
}

std::vector<GesturePost> ScrollGestureTracker::wheelWithoutPhases(QPoint angleDelta) {
    pendingAngle_ += angleDelta;
    std::vector<GesturePost> posts;
    auto takeNotch = [](int& pending) {
        if (std::abs(pending) < kAngleUnitsPerNotch) {
            return 0.0f;
        }
        const int sign = pending > 0 ? 1 : -1;
        pending -= sign * kAngleUnitsPerNotch;
        return static_cast<float>(sign) * kDeltaPerNotch;
    };
    // Qt counts a wheel turned away from the user, or tilted left, as positive;
    // the gestures count the way the content would scroll, the other way round.
    // So a wheel turned up posts "MYScrollGestureUp" (volume up) and a tilt to
    // the right "MYScrollGestureRight" (forward), as in every other program.
    for (;;) {
        const float dx = -takeNotch(pendingAngle_.rx());
        const float dy = -takeNotch(pendingAngle_.ry());
        if (dx == 0.0f && dy == 0.0f) {
            break;
        }
        beginGesture();
        if (std::optional<GesturePost> post = scrollWheel(dx, dy)) {
            posts.push_back(*post);
        }
        endGesture();
    }
    return posts;
}

std::optional<GesturePost> magnifyPost(float magnification) {
    if (magnification > 0.0f) {
        return GesturePost{kMagnifyInc, magnification};
    }
    if (magnification < 0.0f) {
        return GesturePost{kMagnifyDec, magnification};
    }
    return std::nullopt;
}

std::optional<PinchResize> pinchResize(float amount, bool amplified) {
    const float m = amplified ? amount * kAmplifiedPinchFactor : amount;
    if (std::fabs(m) < kPinchThreshold) {
        return std::nullopt;
    }
    return PinchResize{m > 0.0f, static_cast<int>(m * kPinchStepsPerUnit)};
}

double swipeSeekSeconds(float amount) {
    return static_cast<double>(amount) / kSwipePointsPerSecond;
}

float scrollDeltaFromAngle(int angleUnits) {
    return static_cast<float>(angleUnits) * kDeltaPerNotch / static_cast<float>(kAngleUnitsPerNotch);
}
