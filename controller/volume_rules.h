// Volume arithmetic of the slider, the Volume Up/Down items and mute. The
// stored "Volume" and the slider hold 0.0 to 5.0; 5.0 shows as 100 percent.
#pragma once

#include <QString>

inline constexpr float kMinimumVolume = 0.0f;
inline constexpr float kMaximumVolume = 5.0f;
// One press of Volume Up or Down.
inline constexpr float kVolumeStep = 0.1f;
// What unmuting gives when the stored volume is itself 0.
inline constexpr float kUnmuteFallbackVolume = 2.0f;

// The slider's value rounded to one decimal (half up).
float roundedVolume(float sliderValue);

// Volume Up (up = true) or Down from the slider's value, kept in range.
float steppedVolume(float sliderValue, bool up);

// The on-screen text of a volume: its percentage of the maximum, no decimals.
QString volumePercentText(float volume);

// Mute toggles between silence and the stored level.
float mutedToggleVolume(float sliderValue, float storedVolume);
