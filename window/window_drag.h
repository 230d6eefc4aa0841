// Telling a click on the picture from a drag that moves the window. A press
// only arms the drag; the window starts to move once the pointer has travelled
// a few pixels with the button held, so a click (or the first half of a
// double-click) never nudges the window. Where the window manager cannot take
// the move over, the window follows the pointer here, keeping the offset at
// which it was grabbed.
//
// Plain points in desktop pixels (Qt's top-left origin), so the rule is tested
// without widgets. Main thread only.
#pragma once

#include <QPoint>

// How far, in pixels, the pointer travels with the button held before a press
// becomes a window move: below it the press stays a click.
inline constexpr int kWindowMoveStartDistance = 4;

class WindowDragGesture {
public:
    enum class Step {
        None,    // still a click, or no press at all
        Begin,   // the press has just become a move
        Follow,  // a move in progress: place the window at followedTopLeft()
    };

    void press(QPoint globalPointer, QPoint windowTopLeft);
    // The pointer moved with the button held.
    Step move(QPoint globalPointer);
    // The window manager took the move over: no Follow steps until the next press.
    void handOverToWindowManager();
    // The button went up; true when the press had become a move.
    bool release();

    bool isPressed() const { return isPressed_; }
    // The window's top-left for the pointer at globalPointer, keeping the grab offset.
    QPoint followedTopLeft(QPoint globalPointer) const;

private:
    bool isPressed_ = false;
    bool isMoving_ = false;
    bool isFollowing_ = false;
    QPoint pressPointer_;
    QPoint pressTopLeft_;
};
