// What a right click on the picture does, decided by which half of the main
// window the pointer is in. In FF mode it only pauses (left half, playing) or
// plays (right half, paused); in native mode it steps the playback rate.
#pragma once

#include "window/screen_coordinates.h"

#include <QString>

// pointerX in desktop coordinates; the left half ends at the window's middle.
bool isInLeftHalf(double pointerX, const Frame& window);

// FF mode: does the click act as the Play/Pause menu item?
bool rightClickTogglesPlayPause(bool leftHalf, float rate);

// Native mode: the rate after the click and what the controller shows for it.
struct NativeRateStep {
    float rate = 1.0f;
    bool isMultiPlay = false;
    bool playPauseButtonOn = true;
    // Either a literal text (the rate) or a localization key ("PLAY", "PAUSE").
    QString message;
    bool messageIsLocalizationKey = false;
    double messageSeconds = 0.0;
};

NativeRateStep nativeRightClickRate(bool leftHalf, float rate);
