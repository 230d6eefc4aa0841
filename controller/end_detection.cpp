/*
 * Carries the stall count and the last position between ticks in the caller's variables.
 */
#include "controller/end_detection.h"

bool detectEndForFF(int& countFinalForFF, double& cTimeSecForFF, double position, double duration,
                    bool playingForward) {
    const double remaining = duration - position;
    if (remaining <= kStallWindowSeconds && playingForward) {
        if (position == cTimeSecForFF) {
            const int before = countFinalForFF++;
            // From a count of 0, repeats see 0, 1, 2 and 3, so the fourth returns true.
            if (before > kStallTicksBeforeEnd) return true;
        } else {
            cTimeSecForFF = position;
        }
    } else {
        countFinalForFF = 0;
        cTimeSecForFF = position;
    }
    return remaining <= kEndMarginSeconds;
}
