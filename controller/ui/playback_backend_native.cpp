#include "controller/ui/playback_backend_native.h"

#include "controller/ui/native_media.h"
#include "platform/named_mutex.h"

#include <mutex>

namespace {

// Native mode has no time-stamp probe.
constexpr std::int32_t kNoTimeStampMark = -1;

}  // namespace

bool NativePlaybackBackend::isMovieLoaded() const { return player_ != nullptr; }

bool NativePlaybackBackend::canPlay() const {
    std::lock_guard movie(movieMutex_);
    return player_ && !player_->tracks().isEmpty();
}

double NativePlaybackBackend::rate() const {
    std::lock_guard movie(movieMutex_);
    return player_ ? player_->rate() : 0.0;
}

void NativePlaybackBackend::setRate(double rate) {
    std::lock_guard movie(movieMutex_);
    if (player_) player_->setRate(rate);
}

bool NativePlaybackBackend::playsBackwards() const {
    std::lock_guard movie(movieMutex_);
    return player_ && player_->playsBackwards();
}

// A fast seek may land on a key frame short of the very start, which must
// really be reached.
void NativePlaybackBackend::seek(double seconds, SeekPrecision precision) {
    std::lock_guard movie(movieMutex_);
    if (!player_) return;
    player_->seekToTime(seconds, precision == SeekPrecision::exact);
    if (precision == SeekPrecision::fast && seconds == 0.0 && player_->currentTime() != 0.0)
        player_->seekToTime(0.0, true);
}

// The player stops by itself at its end, where its clock then stands.
bool NativePlaybackBackend::rewindIfAtEnd(double, bool) {
    std::lock_guard movie(movieMutex_);
    if (!player_ || player_->currentTime() < player_->duration()) return false;
    player_->seekToTime(0.0, true);
    return true;
}

double NativePlaybackBackend::position() const {
    std::lock_guard movie(movieMutex_);
    return player_ ? player_->currentTime() : 0.0;
}

double NativePlaybackBackend::duration() const {
    std::lock_guard movie(movieMutex_);
    return player_ ? player_->duration() : 0.0;
}

void NativePlaybackBackend::setVolume(float volume) {
    std::lock_guard movie(movieMutex_);
    if (player_) player_->setVolume(volume);
}

std::int32_t NativePlaybackBackend::timeStampMark() const { return kNoTimeStampMark; }
