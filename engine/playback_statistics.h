// The figures the engine reports about the movie playing: pictures presented
// and dropped as late, how far each presented picture's time was from the
// clock, audio callbacks that found no samples while audio was still to come,
// the time from opening to the first picture, and nothing else. Counting is
// a few additions per picture and per callback, so it stays on.
//
// Threads: the draw thread counts pictures, the render thread callbacks,
// main starts a movie; figures() is read from any thread. One small lock
// guards everything (never held while calling out).
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

class PlaybackStatistics {
public:
    struct Figures {
        std::int64_t presented = 0;
        std::int64_t droppedLate = 0;
        double meanDistanceSec = 0.0;  // mean |picture time - clock| at presentation
        double maxDistanceSec = 0.0;
        std::int64_t silentCallbacksWhileAudioDue = 0;
        double openToFirstPictureMs = -1.0;  // -1 until the first picture is drawn
    };

    // A movie is being opened: the figures start again.
    void movieOpening();
    void picturePresented(double pictureTimeSec, double clockSec);
    void pictureDroppedLate();
    // The first picture has reached the screen (or the off-screen presenter).
    void pictureDrawn();
    void silentCallbackWhileAudioDue();

    Figures figures() const;

private:
    mutable std::mutex mutex_;  // guards everything below
    Figures figures_;
    double distanceSumSec_ = 0.0;
    std::chrono::steady_clock::time_point openedAt_ = std::chrono::steady_clock::now();
};
