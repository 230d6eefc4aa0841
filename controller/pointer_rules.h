// The pointer rules of the movie timer: an unmoved pointer during playback is
// hidden after a few ticks, and a pointer that comes into the bottom strip of
// the picture reveals the control bar.
#pragma once

#include <QPointF>

// Ticks (of 0.4 s) an unmoved pointer waits before it hides: 3.2 s.
inline constexpr int kMouseIdleTicks = 8;
// Height of the strip along the picture's bottom edge that reveals the bar.
inline constexpr double kRevealStripHeight = 55.0;

// The strip's left and bottom edges and width in screen coordinates with y
// growing upwards; the pointer in the same coordinates. Both ends included.
struct RevealStrip {
    float left = 0.0f;
    float bottom = 0.0f;
    float width = 0.0f;
};
bool isInRevealStrip(const QPointF& pointer, const RevealStrip& strip);
