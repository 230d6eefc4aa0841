/*
 * Forwards the transport's calls to the engine, holding the movie lock for the length of each.
 * Most methods are a single engine call. The exceptions are the position, which is rebased to the
 * stream's start, and the rewind, which decides, seeks and restarts the timers under one lock. A
 * plain seek leaves the timers alone, so restartAfterSeek has to follow it.
 */
#include "controller/playback_backend_ff.h"

#include "controller/transport_rules.h"
#include "engine/my_caopengl_layer.h"
#include "platform/named_mutex.h"

#include <algorithm>
#include <mutex>

bool FfPlaybackBackend::isMovieLoaded() const {
    std::lock_guard movie(movieMutex_);
    return engine_.isAlsoHaveMovie();
}

double FfPlaybackBackend::rate() const {
    std::lock_guard movie(movieMutex_);
    return engine_.rate();
}

void FfPlaybackBackend::setRate(double rate) {
    std::lock_guard movie(movieMutex_);
    engine_.setRate(rate);
}

// The engine shows the one picture at the target whatever the precision: its
// seeks are exact.
void FfPlaybackBackend::seek(double seconds, SeekPrecision) {
    std::lock_guard movie(movieMutex_);
    engine_.setCurrentTimeSec(seconds, true);
}

// The slider's maximum is the duration the engine reported at the first tick.
bool FfPlaybackBackend::rewindIfAtEnd(double sliderMaximum, bool stoppedAtEnd) {
    std::lock_guard movie(movieMutex_);
    // position() takes the lock again here, which works only because it is re-entrant. With a
    // maximum of 100, position 99.8 leaves 0.2, under the 0.3 s margin, and rewinds; 99.5 rewinds
    // only when stoppedAtEnd is set.
    if (!shouldRestartFromZero(sliderMaximum, position(), stoppedAtEnd)) return false;
    engine_.setCurrentTimeSec(0.0, false);
    engine_.restartTimers();
    return true;
}

void FfPlaybackBackend::restartAfterSeek() {
    std::lock_guard movie(movieMutex_);
    engine_.restartTimers();
}

// The clock minus the stream's start.
double FfPlaybackBackend::position() const {
    std::lock_guard movie(movieMutex_);
    // A clock still short of the start, say 9.9 against 10.0, reads as 0.
    return std::max(engine_.currentTimeSec() - engine_.startTimeSec(), 0.0);
}

double FfPlaybackBackend::duration() const {
    std::lock_guard movie(movieMutex_);
    return engine_.fileDurationSec();
}

bool FfPlaybackBackend::isDurationKnown() const {
    std::lock_guard movie(movieMutex_);
    return engine_.isDurationKnown();
}

bool FfPlaybackBackend::hasPlayedEverything() const {
    std::lock_guard movie(movieMutex_);
    return engine_.hasPlayedEverything();
}

void FfPlaybackBackend::setVolume(float volume) {
    std::lock_guard movie(movieMutex_);
    engine_.setVolume(volume);
}

bool FfPlaybackBackend::isSkipping() const {
    std::lock_guard movie(movieMutex_);
    return engine_.isSkipping();
}

std::int32_t FfPlaybackBackend::timeStampMark() const {
    std::lock_guard movie(movieMutex_);
    return engine_.flagMessPTS();
}
