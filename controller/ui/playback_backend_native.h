// The platform's media framework as the transport's player in native mode.
// It is handed the controller's player slot: every native load fills it, the
// clean-up empties it, and without a player every call does nothing.
//
// Thread: main thread; every call takes the movie lock.
#pragma once

#include "controller/playback_backend.h"

#include <memory>

class NativeMedia;
class NamedMutex;

class NativePlaybackBackend : public PlaybackBackend {
public:
    NativePlaybackBackend(const std::shared_ptr<NativeMedia>& player, NamedMutex& movieMutex)
        : player_(player), movieMutex_(movieMutex) {}

    bool isMovieLoaded() const override;
    bool canPlay() const override;
    double rate() const override;
    void setRate(double rate) override;
    bool playsBackwards() const override;
    void seek(double seconds, SeekPrecision precision) override;
    bool rewindIfAtEnd(double sliderMaximum, bool stoppedAtEnd) override;
    void restartAfterSeek() override {}
    double position() const override;
    double duration() const override;
    bool isDurationKnown() const override { return true; }  // the framework's duration is taken as it comes
    bool hasPlayedEverything() const override { return false; }
    bool pausesItselfAtEnd() const override { return true; }
    // Pausing a player that has stopped at its end would take it back to its start.
    void stopAtEnd() override {}
    void setVolume(float volume) override;
    bool isSkipping() const override { return false; }
    std::int32_t timeStampMark() const override;

private:
    const std::shared_ptr<NativeMedia>& player_;
    NamedMutex& movieMutex_;
};
