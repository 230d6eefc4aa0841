/*
 * Sorts pointer positions into None, Begin and Follow steps using three flags and the two points
 * recorded at the press. After a press, moves give None until the threshold is reached, then Begin
 * once, then Follow unless the window manager has taken over. Release clears the flags, and moves
 * without a press give None.
 */
#include "window/window_drag.h"

void WindowDragGesture::press(QPoint globalPointer, QPoint windowTopLeft) {
    isPressed_ = true;
    isMoving_ = false;
    isFollowing_ = false;
    pressPointer_ = globalPointer;
    pressTopLeft_ = windowTopLeft;
}

WindowDragGesture::Step WindowDragGesture::move(QPoint globalPointer) {
    if (!isPressed_) {
        return Step::None;
    }
    if (isMoving_) {
        return isFollowing_ ? Step::Follow : Step::None;
    }
    // Manhattan length, as Qt measures its own drag distance.
    if ((globalPointer - pressPointer_).manhattanLength() < kWindowMoveStartDistance) {
        return Step::None;
    }
    isMoving_ = true;
    isFollowing_ = true;
    return Step::Begin;
}

void WindowDragGesture::handOverToWindowManager() {
    isFollowing_ = false;
}

bool WindowDragGesture::release() {
    const bool moved = isPressed_ && isMoving_;
    isPressed_ = false;
    isMoving_ = false;
    isFollowing_ = false;
    return moved;
}

QPoint WindowDragGesture::followedTopLeft(QPoint globalPointer) const {
    return pressTopLeft_ + (globalPointer - pressPointer_);
}
