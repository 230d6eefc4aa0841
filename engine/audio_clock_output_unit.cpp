// Building and disposing of the audio output unit for the current audio
// decoder, its volume, and starting the playback machinery after an open.
#include "engine/my_caopengl_layer.h"

#include "platform/finite_range.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace {
constexpr int kSamplePoolBytes = 384000;  // per pool: smooths block sizes against callback sizes
constexpr int kSilentOutputChannels = 2;  // the silent output of a video without sound
}

// A video without sound gets a silent stereo output: its callback finds no
// samples and runs the clock on while pictures remain.
AudioStreamFormat MyCAOpenGLLayer::outputFormatOfDecoder() const {
    AudioStreamFormat format;
    if (!aCodecCtx) {
        format.sampleRate = static_cast<int>(kSilentOutputRate);
        format.channels = kSilentOutputChannels;
        format.bytesPerSample = audioBytesPerChannel;
        return format;
    }
    format.sampleRate = aCodecCtx->sample_rate;
    format.channels = std::clamp(aCodecCtx->ch_layout.nb_channels, 1, kMaxAudioChannels);
    format.bytesPerSample = audioBytesPerChannel;
    format.isFloat = aCodecCtx->sample_fmt == AV_SAMPLE_FMT_FLT || aCodecCtx->sample_fmt == AV_SAMPLE_FMT_FLTP;
    return format;
}

bool MyCAOpenGLLayer::setDefaultOutputAUWithVolume(float volume) {
    if (!aCodecCtx && !(vCodecCtx && audioStreamIdx < 0)) return false;
    disposeOutputUnit();
    const AudioStreamFormat format = outputFormatOfDecoder();
    std::shared_ptr<AudioOutputUnit> unit = makeAudioOutputUnit(
        format, [this](int frames, AudioBufferList& list) { return callbackUpdateAudioFrameInNumberFrames(frames, list); });
    if (!unit) return false;
    outputFormat = format;
    outputIsPlanar = isPlanarAudio();
    audioOutputChannels = unit->deviceChannels() > 0 ? unit->deviceChannels() : 2;
    hasDeliveredSamples = false;
    unit->setVolume(volume);
    {
        std::lock_guard lock(startStopMutex);
        theOutputUnit = std::move(unit);
        volumeWithoutUnit = volume;
        isRunningOutputUnit_.store(false);
    }
    std::lock_guard lock(samplePoolMutex);
    for (SharedBytes& pool : samplePool) pool.reset();
    for (int c = 0; c < (outputIsPlanar ? format.channels : 1); ++c) samplePool[c] = makeBytes(kSamplePoolBytes);
    poolCapacity = kSamplePoolBytes;
    bytesSamplePool = 0;
    offsetSamplePool = 0;
    return true;
}

// The unit is destroyed with no lock held: destroying it waits for a running
// callback, and the callback takes the engine's locks.
void MyCAOpenGLLayer::disposeOutputUnit() {
    std::shared_ptr<AudioOutputUnit> unit;
    {
        std::lock_guard lock(startStopMutex);
        isRunningOutputUnit_.store(false);
        unit = std::move(theOutputUnit);
        if (unit) {
            volumeWithoutUnit = unit->volume();
            unit->stop();
        }
    }
    unit.reset();
}

float MyCAOpenGLLayer::volumeOfOutputUnit() {
    std::lock_guard lock(startStopMutex);
    return theOutputUnit ? theOutputUnit->volume() : volumeWithoutUnit;
}

void MyCAOpenGLLayer::setVolume(float volume) {
    // NaN would pass a clamp and reach every later unit as a full-scale square wave.
    const std::optional<float> bounded = finiteWithin(volume, 0.0f, kMaximumOutputVolume);
    if (!bounded) return;
    std::lock_guard lock(startStopMutex);
    volumeWithoutUnit = *bounded;
    if (theOutputUnit) theOutputUnit->setVolume(*bounded);
}

bool MyCAOpenGLLayer::setDefaultOutputAndTimersBeforeStartWithVolume(float volume) {
    if (!setDefaultOutputAUWithVolume(volume)) return false;
    createHoldingArraysWhenAbsent();
    startPacketThread();
    startPixelThread();
    startSampleThread();
    isAlsoHaveMovie_.store(true);
    return true;
}
