// What the transport asks of the player of the current decoding mode: the
// engine in FF mode, the platform's media framework in native mode. The
// transport's rules (the seek protocol, the rate restoration, the volume, the
// movie tick) are written once over this interface; an implementation holds
// only what truly differs between the players.
//
// Thread: main thread. Every call takes the movie lock itself (it is
// re-entrant, so the transport may hold it around a group of calls).
#pragma once

#include <cstdint>

// How closely a seek must land: exactly on the target, or on a nearby key
// frame the player prefers (the time slider).
enum class SeekPrecision { exact, fast };

class PlaybackBackend {
public:
    virtual ~PlaybackBackend() = default;

    virtual bool isMovieLoaded() const = 0;
    // False for a movie that cannot start at all (a native item without tracks).
    virtual bool canPlay() const = 0;
    virtual double rate() const = 0;  // 0 while paused
    virtual void setRate(double rate) = 0;
    // Whether a negative rate plays backwards instead of being refused.
    virtual bool playsBackwards() const = 0;
    virtual void seek(double seconds, SeekPrecision precision) = 0;
    // Play pressed at (or stopped by the transport at) the end starts over:
    // returns whether the movie went back to its start.
    virtual bool rewindIfAtEnd(double sliderMaximum, bool stoppedAtEnd) = 0;
    // After a seek, the players' workers start again (a no-op where the
    // player restarts by itself).
    virtual void restartAfterSeek() = 0;
    // The position in the file, never negative.
    virtual double position() const = 0;
    virtual double duration() const = 0;
    // False while the duration is an estimate that grows as the file is read.
    virtual bool isDurationKnown() const = 0;
    // A cut-short file has had all of its data presented.
    virtual bool hasPlayedEverything() const = 0;
    // The native player pauses at its end; the engine runs on until the
    // transport detects the end and stops it.
    virtual bool pausesItselfAtEnd() const = 0;
    // The transport found the end: the movie stops where it is.
    virtual void stopAtEnd() = 0;
    virtual void setVolume(float volume) = 0;
    // Late pictures are being dropped (the "FF." mark).
    virtual bool isSkipping() const = 0;
    // 1 when the time stamps cannot be trusted for ordering, 0 when they can,
    // anything else while unknown.
    virtual std::int32_t timeStampMark() const = 0;
};
