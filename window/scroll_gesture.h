// Turning two-finger scrolling and pinching over the picture into the player's
// gesture notifications. A gesture is locked to the axis of its first event, and
// only its first and every fifth event speak, so that one long swipe makes a few
// seeks rather than dozens. A plain mouse wheel has no gestures: each full notch
// counts as a gesture of one event.
//
// Fed by plain numbers (the view translates Qt's wheel and native-gesture events),
// so the rules are tested without widgets. Main thread only.
#pragma once

#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

inline const QString kScrollGestureRight = QStringLiteral("MYScrollGestureRight");
inline const QString kScrollGestureLeft = QStringLiteral("MYScrollGestureLeft");
inline const QString kScrollGestureDown = QStringLiteral("MYScrollGestureDown");
inline const QString kScrollGestureUp = QStringLiteral("MYScrollGestureUp");
inline const QString kMagnifyInc = QStringLiteral("MYMagnifyInc");
inline const QString kMagnifyDec = QStringLiteral("MYMagnifyDec");

// A notification to post with its "amount".
struct GesturePost {
    QString name;
    float amount = 0.0f;
};

class ScrollGestureTracker {
public:
    // Axis lock of the current gesture.
    enum Mode : int { ModeNone = 0, ModeHorizontal = 1, ModeVertical = 2 };

    void beginGesture();
    void endGesture();
    // One scroll event with its deltas; answers what to post, if anything.
    std::optional<GesturePost> scrollWheel(float deltaX, float deltaY);
    // Wheel events without gesture phases, in eighths of a degree as Qt reports
    // them; every completed notch plays as a one-event gesture.
    std::vector<GesturePost> wheelWithoutPhases(QPoint angleDelta);

    bool isInMiddle() const { return isInMiddle_; }
    int countScroll() const { return countScroll_; }
    int modeScroll() const { return modeScroll_; }

private:
    bool isInMiddle_ = false;
    int countScroll_ = 0;
    int modeScroll_ = ModeNone;
    QPoint pendingAngle_;  // wheel rotation not yet making a full notch
};

// A pinch: "MYMagnifyInc" for a positive, "MYMagnifyDec" for a negative magnification.
std::optional<GesturePost> magnifyPost(float magnification);

// What a pinch does to the main window: grow or shrink by `steps` size steps.
struct PinchResize {
    bool grow = false;
    int steps = 0;
};

// amount: the pinch's magnification. amplified: the trackpad reports tenfold
// smaller magnifications (the older systems' scale). nullopt below the threshold.
std::optional<PinchResize> pinchResize(float amount, bool amplified);

// How far a horizontal swipe of "amount" seeks, in seconds (positive forward).
double swipeSeekSeconds(float amount);

// The scroll delta of a wheel rotation in Qt's eighths of a degree, on the scale
// of the notches above (for devices that report phases but no pixel deltas).
float scrollDeltaFromAngle(int angleUnits);
