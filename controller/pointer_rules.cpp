/*
 * Tests a rectangle with inclusive edges: bottom 100 accepts y from 100 to 155.
 */
#include "controller/pointer_rules.h"

bool isInRevealStrip(const QPointF& pointer, const RevealStrip& strip) {
    return pointer.x() >= strip.left && pointer.x() <= strip.left + strip.width && pointer.y() >= strip.bottom &&
           pointer.y() <= strip.bottom + kRevealStripHeight;
}
