/*
 * Holds the running flag and the volume for the back ends, scales samples, and picks the back end.
 * Starting and stopping store the flag, then let the back end react through runningChanged. The
 * volume is only stored here; it takes effect when passed to applyVolume. A unit from
 * makeAudioOutputUnit is initialized but not yet started.
 */
#include "platform/audio_output_unit.h"

#include "platform/finite_range.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <limits>

AudioOutputUnit::~AudioOutputUnit() = default;

bool AudioOutputUnit::start() {
    // The flag changes before the hook, because the threads the hook wakes read isRunning() and
    // could otherwise act on the old value.
    running_.store(true);
    return runningChanged(true);
}

void AudioOutputUnit::stop() {
    running_.store(false);
    runningChanged(false);
}

void AudioOutputUnit::setVolume(float volume) {
    if (const auto bounded = finiteWithin(volume, 0.0f, kMaximumOutputVolume)) volume_.store(*bounded);
}

namespace {

template <typename T>
void scaleIntegers(T* samples, int count, float volume) {
    // Double holds each 32-bit sample and both limits exactly. Clamping precedes the cast, since
    // converting an out-of-range value is undefined: 20000 at volume 2 gives 40000 and becomes
    // 32767.
    constexpr double low = std::numeric_limits<T>::min();
    constexpr double high = std::numeric_limits<T>::max();
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<T>(std::clamp(std::nearbyint(samples[i] * double(volume)), low, high));
}

void scaleFloats(float* samples, int count, float volume) {
    for (int i = 0; i < count; ++i) samples[i] = std::clamp(samples[i] * volume, -1.0f, 1.0f);
}

bool wantsHeadless() { return qgetenv("ZEMBRIX_AUDIO") == "headless"; }

}  // namespace

void applyVolume(void* samples, int count, const AudioStreamFormat& format, float volume) {
    if (!samples || count <= 0 || volume == 1.0f) return;
    // Float samples also have four bytes, so this test must come first.
    if (format.isFloat)
        scaleFloats(static_cast<float*>(samples), count, volume);
    else if (format.bytesPerSample == 4)
        scaleIntegers(static_cast<int32_t*>(samples), count, volume);
    else
        scaleIntegers(static_cast<int16_t*>(samples), count, volume);
}

std::unique_ptr<AudioOutputUnit> makeAudioOutputUnit(const AudioStreamFormat& format,
                                                     AudioRenderCallback callback) {
    // Once SDL has found no device, later units (one per seek) go straight
    // to headless instead of probing the sound system again.
    static std::atomic<bool> sdlFailed{false};
    std::unique_ptr<AudioOutputUnit> unit;
    if (!wantsHeadless() && !sdlFailed.load()) {
        unit = makeSdlAudioOutputUnit();
        // The callback is copied, not moved, because the headless attempt may still need it.
        if (unit->initialize(format, callback)) return unit;
        if (!sdlFailed.exchange(true))
            std::fprintf(stderr, "zembrix: no audio device could be opened; playing without sound\n");
    }
    unit = makeHeadlessAudioOutputUnit();
    if (!unit->initialize(format, std::move(callback))) return nullptr;
    return unit;
}
