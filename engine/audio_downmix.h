// The stereo downmix the render callback uses when the source has three or
// more channels and the device has two. Each term is divided on its own and
// the divided terms summed: integer types divide with truncation towards zero,
// float multiplies by 0.5 or 0.25 or divides by 3.0. The low-frequency channel
// of 5.1, 6.1 and 7.1 (FFmpeg's channel 3) is left out.
//
// Thread: pure functions, called on the audio thread.
#pragma once

#include <cstdint>

struct DownmixSource {
    int channels = 2;     // 3 to 8 are mixed; fewer answer channel `outputChannel` itself
    bool isQuad = false;  // 4 channels laid out as quad (FL FR BL BR)
};

// One output sample (outputChannel 0 = left, 1 = right) of one interleaved frame.
int16_t compute16ValueOfChannel(int outputChannel, const int16_t* frame, DownmixSource source);
int32_t compute32ValueOfChannel(int outputChannel, const int32_t* frame, DownmixSource source);
float computeFloatValueOfChannel(int outputChannel, const float* frame, DownmixSource source);

// The same from per-channel planes (planes[k] is channel k) at a frame index.
int16_t computePlanar16ValueOfChannel(int outputChannel, const int16_t* const* planes, int index,
                                      DownmixSource source);
int32_t computePlanar32ValueOfChannel(int outputChannel, const int32_t* const* planes, int index,
                                      DownmixSource source);
float computePlanarFloatValueOfChannel(int outputChannel, const float* const* planes, int index,
                                       DownmixSource source);
