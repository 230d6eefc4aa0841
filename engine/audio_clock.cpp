// The playback clock and the transport: the clock is the number of frames
// the render callback has handed to the output, divided by the sample rate;
// play and pause start and stop the output unit and continuous drawing.
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

QVariantMap currentAudioTrack(const QVariantMap& tracks, std::int32_t audioStreamIdx) {
    return tracks.value(QStringLiteral("audiotrack")).toMap().value(QString::number(audioStreamIdx)).toMap();
}

}  // namespace

// The movie starts with whichever of its picture and its sound comes first: a
// sound that starts late is preceded by silence, not by dropped pictures.
double MyCAOpenGLLayer::startTimeSec() {
    const QVariant audioStart = currentAudioTrack(tracks_, audioStreamIdx).value(QStringLiteral("starttimesec"));
    if (!audioStart.isValid()) return std::isfinite(videoStartSec_) ? videoStartSec_ : 0.0;
    return std::min(audioStart.toDouble(), videoStartSec_);
}

// The rate the clock counts at, the same for the clock, the seek and the
// re-base on the first sound after it; a video without sound counts the
// frames of its silent output; 0.0 when nothing is open.
double MyCAOpenGLLayer::clockSampleRate() const {
    if (audioStreamIdx < 0) return tracks_.isEmpty() ? 0.0 : kSilentOutputRate;
    const double rate = currentAudioTrack(tracks_, audioStreamIdx).value(QStringLiteral("samplerate")).toDouble();
    return std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
}

double MyCAOpenGLLayer::currentTimeSec() {
    const double sampleRate = clockSampleRate();
    if (sampleRate <= 0.0) return 0.0;
    std::lock_guard lock(sampleCountMutex);
    return static_cast<double>(gOutputtedSampleCount) / sampleRate;
}

void MyCAOpenGLLayer::setRate(double newRate) {
    std::lock_guard lock(rateMutex);
    if (newRate == 1.0) {
        rate_.store(1.0);
        startOutputUnit();
        setAsynchronous(true);
    } else if (newRate == 0.0) {
        rate_.store(0.0);
        stopOutputUnit();
        setAsynchronous(false);
    } else {
        return;
    }
    // A paused worker sleeps until this; one that runs finds the pause at its next pass.
    packetWakeUp->notify();
    pixelWakeUp->notify();
    sampleWakeUp->notify();
}

double MyCAOpenGLLayer::rate() {
    std::lock_guard lock(rateMutex);
    return rate_.load();
}

void MyCAOpenGLLayer::startOutputUnit() {
    std::lock_guard lock(startStopMutex);
    if (isRunningOutputUnit() || !theOutputUnit) return;
    theOutputUnit->start();
    isRunningOutputUnit_.store(true);
}

// Also called from inside the render callback at the end of the movie; the
// unit's stop never waits for the callback, so that is safe.
void MyCAOpenGLLayer::stopOutputUnit() {
    std::lock_guard lock(startStopMutex);
    if (!isRunningOutputUnit()) return;
    if (theOutputUnit) theOutputUnit->stop();
    isRunningOutputUnit_.store(false);
}
