/*
 * Works out sizes and positions for one aspect ratio inside one visible frame, without touching a
 * window. Most sizing compares the ratio with that of the surrounding area: a ratio at least as
 * wide fixes the width and derives the height, and a narrower one does the reverse. Derived sides
 * are rounded to whole points. The ratio must not be zero, since heights come from dividing by it,
 * and y grows upwards.
 */
#include "window/window_sizer.h"

#include <cstdint>

// Rounds to the nearest whole number for values of zero and up: 539.5 gives 540 and 540.4 gives
// 540.
double roundedBelow(double value) {
    return static_cast<double>(static_cast<std::int64_t>(value + 0.5));
}

namespace {

// Drops the value to float precision, so results match others that were also held as floats.
double throughFloat(double value) {
    return static_cast<double>(static_cast<float>(value));
}

}  // namespace

float WindowSizer::screenRatio() const {
    return static_cast<float>(visible_.width / visible_.height);
}

bool WindowSizer::ratioAtLeastScreen() const {
    return cRatio_ >= static_cast<double>(screenRatio());
}

QSizeF WindowSizer::sizeAtWidth(double width) const {
    return {width, roundedBelow(width / cRatio_)};
}

QSizeF WindowSizer::naturalSize(QSizeF natural) const {
    const double screen = screenRatio();
    // An exact match with the screen's ratio keeps the natural size untouched. Otherwise one side
    // stays and the other is recomputed from the ratio.
    if (cRatio_ == screen) {
        return natural;
    }
    if (cRatio_ > screen) {
        return {natural.width(), roundedBelow(natural.width() / cRatio_)};
    }
    return {roundedBelow(cRatio_ * natural.height()), natural.height()};
}

// In a visible frame of 1920 x 1080, a ratio of 2.4 gives 1920 x 800 and a ratio of 4:3 gives 1440
// x 1080.
QSizeF WindowSizer::maximumSize() const {
    if (ratioAtLeastScreen()) {
        return {visible_.width, roundedBelow(visible_.width / cRatio_)};
    }
    return {roundedBelow(cRatio_ * visible_.height), visible_.height};
}

QSizeF WindowSizer::limitedSize(QSizeF size) const {
    if (size.width() < kMinimumContentWidth) {
        return {kMinimumContentWidth, roundedBelow(kMinimumContentWidth / cRatio_)};
    }
    // Both sides must be strictly smaller, so a size that just touches one edge already becomes
    // the maximum size.
    if (size.width() < visible_.width && size.height() < visible_.height) {
        return size;
    }
    return maximumSize();
}

QSizeF WindowSizer::multipliedSize(QSizeF content, int steps) const {
    if (ratioAtLeastScreen()) {
        // The integer division first snaps the side down to a whole step. With 16-point steps, a
        // width of 1000 is 62 units; 10 more make 72, or 1152, and a ratio of 2.4 gives a height
        // of 480. The result is not limited here.
        const auto units = static_cast<std::int64_t>(content.width()) / kSizeStepPoints + steps;
        const double width = static_cast<double>(units * kSizeStepPoints);
        return {throughFloat(width), throughFloat(roundedBelow(width / cRatio_))};
    }
    const auto units = static_cast<std::int64_t>(content.height()) / kSizeStepPoints + steps;
    const double height = static_cast<double>(units * kSizeStepPoints);
    return {throughFloat(roundedBelow(cRatio_ * height)), throughFloat(height)};
}

Frame WindowSizer::ratioRect(const Frame& rect) const {
    if (static_cast<float>(cRatio_) == static_cast<float>(rect.width / rect.height)) {
        return rect;
    }
    const double height = roundedBelow(rect.width / cRatio_);
    // Moves y by the change in height so the top edge stays: 800 x 600 at y 100 with a ratio of
    // 1.6 becomes 800 x 500 at y 200, with its top at 700 both times.
    return {rect.x, rect.y - (height - rect.height), rect.width, height};
}

Frame WindowSizer::fullViewRect(QSizeF fullWindow) const {
    const double w = fullWindow.width();
    const double h = fullWindow.height();
    // Bars go above and below a wide picture, or left and right of a narrow one. In 1920 x 1080, a
    // ratio of 2.4 gives a height of 800 at y 140, and 4:3 gives a width of 1440 at x 240.
    if (cRatio_ >= static_cast<double>(static_cast<float>(w / h))) {
        const double pictureHeight = throughFloat(roundedBelow(w / cRatio_));
        return {0.0, throughFloat(roundedBelow((h - pictureHeight) * 0.5)), w, pictureHeight};
    }
    const double pictureWidth = throughFloat(roundedBelow(cRatio_ * h));
    return {throughFloat(roundedBelow((w - pictureWidth) * 0.5)), 0.0, pictureWidth, h};
}

bool WindowSizer::isMaximumSize(QSizeF content) const {
    // One matching side is enough, because a picture of another ratio than the screen fills only
    // one of them. The comparison is exact.
    return content.width() == visible_.width || content.height() == visible_.height;
}

bool WindowSizer::isOverSize(QSizeF content) const {
    return content.width() > visible_.width || content.height() > visible_.height;
}

bool WindowSizer::isMinimumSize(QSizeF content) {
    return content.width() == kMinimumContentWidth;
}

bool WindowSizer::isRealSize(QSizeF window, QSizeF natural) {
    return static_cast<float>(window.width()) == static_cast<float>(natural.width()) &&
           static_cast<float>(window.height()) == static_cast<float>(natural.height());
}

VisibleOriginResult WindowSizer::visibleOrigin(const Frame& window) const {
    const float x = static_cast<float>(window.x);
    const float y = static_cast<float>(window.y);
    const float w = static_cast<float>(window.width);
    const float h = static_cast<float>(window.height);
    double newX = x;
    double newY = y;
    if (x < visible_.x) {
        newX = visible_.x;
    }
    if (y < visible_.y) {
        newY = visible_.y;
    }
    // Tested after the left edge and so wins over it: a window 2000 wide in a frame from 0 to 1920
    // gets x -80, flush with the right side. The top edge wins over the bottom in the same way.
    if (x + w > visible_.maxX()) {
        newX = visible_.maxX() - w;
    }
    if (y + h > visible_.maxY()) {
        newY = visible_.maxY() - h;
    }
    // Compared with the float copies, not the original doubles, so mere loss of precision is not
    // reported as a move.
    const bool unchanged = newX == static_cast<double>(x) && newY == static_cast<double>(y);
    return {{newX, newY}, unchanged};
}

QPointF WindowSizer::centeredOrigin(QSizeF window) const {
    // A window larger than the visible frame gives a negative half, so it hangs over equally on
    // both sides.
    const double halfX = throughFloat((visible_.width - window.width()) * 0.5);
    const double halfY = throughFloat((visible_.height - window.height()) * 0.5);
    return {visible_.x + halfX, visible_.y + halfY};
}
