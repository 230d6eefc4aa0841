// The engine as the transport's player in FF mode.
//
// Thread: main thread; every call takes the movie lock.
#pragma once

#include "controller/playback_backend.h"

class MyCAOpenGLLayer;
class NamedMutex;

// Holds no playback state of its own: each answer is either fixed for this mode or read from the
// engine at the moment of the call.
class FfPlaybackBackend : public PlaybackBackend {
public:
    FfPlaybackBackend(MyCAOpenGLLayer& engine, NamedMutex& movieMutex) : engine_(engine), movieMutex_(movieMutex) {}

    bool isMovieLoaded() const override;
    bool canPlay() const override { return true; }
    double rate() const override;
    void setRate(double rate) override;
    bool playsBackwards() const override { return false; }
    void seek(double seconds, SeekPrecision precision) override;
    bool rewindIfAtEnd(double sliderMaximum, bool stoppedAtEnd) override;
    void restartAfterSeek() override;
    double position() const override;
    double duration() const override;
    bool isDurationKnown() const override;
    bool hasPlayedEverything() const override;
    bool pausesItselfAtEnd() const override { return false; }
    // The engine does not pause itself at the end, so this is what halts it. setRate takes the
    // lock, and without a seek the position stays put.
    void stopAtEnd() override { setRate(0.0); }
    void setVolume(float volume) override;
    bool isSkipping() const override;
    std::int32_t timeStampMark() const override;

private:
    // Neither reference is owned; the engine and the lock must outlive this object.
    MyCAOpenGLLayer& engine_;
    NamedMutex& movieMutex_;
};
