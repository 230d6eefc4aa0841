/*
 * Computes one stereo output sample from one multichannel frame. The typed entry points share one
 * set of mixing rules: interleaved() and planar() each supply a reader for their memory layout,
 * downmix() picks the source channels by channel count, and part() scales each of them before they
 * are added.
 */
#include "engine/audio_downmix.h"

#include <type_traits>

namespace {

// Scaling each term before the sum keeps the integer result in range: three samples of 32767 give
// 3 * 10922 = 32766, where adding first would overflow 16 bits. The float branch takes any divisor
// other than 2 or 4 as 3.
template <typename T>
T part(T sample, int divisor) {
    if constexpr (std::is_floating_point_v<T>) {
        if (divisor == 2) return sample * T(0.5);
        if (divisor == 4) return sample * T(0.25);
        return sample / T(3.0);
    } else {
        return static_cast<T>(sample / divisor);
    }
}

// s(k) reads source channel k of the frame being mixed.
template <typename T, typename Read>
T downmix(int outputChannel, DownmixSource source, Read s) {
    const bool left = outputChannel == 0;
    // 16-bit terms are added as int, and the cast back fits because the divisor used is at least
    // the number of terms.
    auto sum = [](auto... terms) { return static_cast<T>((terms + ...)); };
    switch (source.channels) {
    case 3:
        // Channel 2 goes to both sides at half strength, next to the side's own front channel.
        return sum(part(s(2), 2), part(s(left ? 0 : 1), 2));
    case 4:
        if (source.isQuad) return sum(part(s(left ? 2 : 3), 2), part(s(left ? 0 : 1), 2));
        // Without the quad layout, channels 2 and 3 are both shared by left and right.
        return sum(part(s(left ? 0 : 1), 3), part(s(2), 3), part(s(3), 3));
    case 5:
        return sum(part(s(left ? 0 : 1), 3), part(s(left ? 3 : 4), 3), part(s(2), 3));
    case 6:
        return sum(part(s(left ? 0 : 1), 3), part(s(left ? 4 : 5), 3), part(s(2), 3));
    case 7:
        // Channels 2 and 4 feed both sides; 5 and 6 belong to left and right.
        return sum(part(s(left ? 0 : 1), 4), part(s(left ? 5 : 6), 4), part(s(2), 4), part(s(4), 4));
    case 8:
        return sum(part(s(left ? 0 : 1), 4), part(s(left ? 6 : 7), 4), part(s(left ? 4 : 5), 4), part(s(2), 4));
    default:
        // No mixing here, so the frame must really hold channel outputChannel.
        return s(outputChannel);
    }
}

template <typename T>
T interleaved(int outputChannel, const T* frame, DownmixSource source) {
    return downmix<T>(outputChannel, source, [frame](int k) { return frame[k]; });
}

template <typename T>
T planar(int outputChannel, const T* const* planes, int index, DownmixSource source) {
    return downmix<T>(outputChannel, source, [planes, index](int k) { return planes[k][index]; });
}

}  // namespace

int16_t compute16ValueOfChannel(int outputChannel, const int16_t* frame, DownmixSource source) {
    return interleaved(outputChannel, frame, source);
}
int32_t compute32ValueOfChannel(int outputChannel, const int32_t* frame, DownmixSource source) {
    return interleaved(outputChannel, frame, source);
}
float computeFloatValueOfChannel(int outputChannel, const float* frame, DownmixSource source) {
    return interleaved(outputChannel, frame, source);
}
int16_t computePlanar16ValueOfChannel(int outputChannel, const int16_t* const* planes, int index,
                                      DownmixSource source) {
    return planar(outputChannel, planes, index, source);
}
int32_t computePlanar32ValueOfChannel(int outputChannel, const int32_t* const* planes, int index,
                                      DownmixSource source) {
    return planar(outputChannel, planes, index, source);
}
float computePlanarFloatValueOfChannel(int outputChannel, const float* const* planes, int index,
                                       DownmixSource source) {
    return planar(outputChannel, planes, index, source);
}
