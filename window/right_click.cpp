/*
 * Turns the pointer's half and the current rate into the effect of a right click, the left half
 * slowing and the right half speeding up. No state is kept; the caller applies the result.
 */
#include "window/right_click.h"

#include <algorithm>

namespace {

// One right click changes the native playback rate by this much ...
constexpr float kRateStep = 0.5f;
// ... within these bounds.
constexpr float kSlowestRate = -3.0f;
constexpr float kFastestRate = 3.0f;
// How long the rate text stays on screen, and the play/pause word.
constexpr double kRateMessageSeconds = 1.5;
constexpr double kPlayPauseMessageSeconds = 1.0;

}  // namespace

bool isInLeftHalf(double pointerX, const Frame& window) {
    return pointerX < window.x + window.width * 0.5;
}

bool rightClickTogglesPlayPause(bool leftHalf, float rate) {
    // Exact matches: at rate 1.5 neither half toggles.
    return (leftHalf && rate == 1.0f) || (!leftHalf && rate == 0.0f);
}

NativeRateStep nativeRightClickRate(bool leftHalf, float rate) {
    NativeRateStep step;
    // Multiples of 0.5 are exact in binary, so stepping along them meets 1 and 0 exactly in the
    // tests below: 0.5 in the right half gives 1 and "PLAY", while -3 in the left half stays -3.
    step.rate = leftHalf ? std::max(rate - kRateStep, kSlowestRate)
                         : std::min(rate + kRateStep, kFastestRate);
    step.playPauseButtonOn = step.rate != 0.0f;
    if (step.rate == 1.0f) {
        step.message = QStringLiteral("PLAY");
        step.messageIsLocalizationKey = true;
        step.messageSeconds = kPlayPauseMessageSeconds;
    } else if (step.rate == 0.0f) {
        step.message = QStringLiteral("PAUSE");
        step.messageIsLocalizationKey = true;
        step.messageSeconds = kPlayPauseMessageSeconds;
    } else {
        step.isMultiPlay = step.rate >= kRateStep || step.rate < 0.0f;
        step.message = QString::asprintf("%0.1f x", static_cast<double>(step.rate));
        step.messageSeconds = kRateMessageSeconds;
    }
    return step;
}
