/*
 * Pure arithmetic on volumes; steppedVolume() rounds before it steps, so 2.34 goes up to 2.4, not
 * 2.44.
 */
#include "controller/volume_rules.h"

#include <algorithm>

float roundedVolume(float sliderValue) {
    // 2.34 becomes 23.9, is cut to 23 and gives 2.3. The cast cuts towards zero, so this suits
    // values from 0 up.
    return static_cast<float>(static_cast<int>(sliderValue * 10.0f + 0.5f)) / 10.0f;
}

float steppedVolume(float sliderValue, bool up) {
    const float v = roundedVolume(sliderValue) + (up ? kVolumeStep : -kVolumeStep);
    return std::clamp(v, kMinimumVolume, kMaximumVolume);
}

QString volumePercentText(float volume) {
    return QString::asprintf("%.0f", volume / kMaximumVolume * 100.0f);
}

float mutedToggleVolume(float sliderValue, float storedVolume) {
    if (sliderValue > 0.0f) return 0.0f;
    return storedVolume == 0.0f ? kUnmuteFallbackVolume : storedVolume;
}
