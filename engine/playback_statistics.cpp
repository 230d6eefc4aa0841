/*
 * Adds up counts and picture-to-clock distances under one lock as playback goes on, leaves the
 * mean to be worked out on reading, and starts over when a movie opens.
 */
#include "engine/playback_statistics.h"

#include <algorithm>
#include <cmath>

void PlaybackStatistics::movieOpening() {
    std::lock_guard lock(mutex_);
    figures_ = Figures{};
    distanceSumSec_ = 0.0;
    openedAt_ = std::chrono::steady_clock::now();
}

void PlaybackStatistics::picturePresented(double pictureTimeSec, double clockSec) {
    std::lock_guard lock(mutex_);
    const double distance = std::fabs(pictureTimeSec - clockSec);
    ++figures_.presented;
    distanceSumSec_ += distance;
    figures_.maxDistanceSec = std::max(figures_.maxDistanceSec, distance);
}

void PlaybackStatistics::pictureDroppedLate() {
    std::lock_guard lock(mutex_);
    ++figures_.droppedLate;
}

void PlaybackStatistics::pictureDrawn() {
    std::lock_guard lock(mutex_);
    // Redraws of a kept picture come here too, so only the first draw after movieOpening() sets
    // the time.
    if (figures_.openToFirstPictureMs >= 0.0) return;
    figures_.openToFirstPictureMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - openedAt_).count();
}

void PlaybackStatistics::silentCallbackWhileAudioDue() {
    std::lock_guard lock(mutex_);
    ++figures_.silentCallbacksWhileAudioDue;
}

PlaybackStatistics::Figures PlaybackStatistics::figures() const {
    std::lock_guard lock(mutex_);
    Figures f = figures_;
    // Distances of 0.02 and 0.04 s over two pictures give 0.03; before any picture this avoids
    // dividing by zero.
    f.meanDistanceSec = f.presented > 0 ? distanceSumSec_ / double(f.presented) : 0.0;
    return f;
}
