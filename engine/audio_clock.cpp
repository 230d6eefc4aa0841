// The playback clock and the transport: the clock is the number of frames
// the render callback has handed to the output, divided by the sample rate;
// play and pause start and stop the output unit and continuous drawing.
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr double kLowestClockRate = 8000.0;  // slower streams count the clock at this rate

QVariantMap currentAudioTrack(const QVariantMap& tracks, std::int32_t audioStreamIdx) {
    return tracks.value(QStringLiteral("audiotrack")).toMap().value(QString::number(audioStreamIdx)).toMap();
}

}  // namespace

double MyCAOpenGLLayer::startTimeSec() {
    return currentAudioTrack(tracks_, audioStreamIdx).value(QStringLiteral("starttimesec")).toDouble();
}

double MyCAOpenGLLayer::currentTimeSec() {
    const QVariantMap audio = currentAudioTrack(tracks_, audioStreamIdx);
    if (audio.isEmpty()) return 0.0;
    const double sampleRate = std::max(kLowestClockRate, audio.value(QStringLiteral("samplerate")).toDouble());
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
    }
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
