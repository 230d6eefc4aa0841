// The conversion of decoded pictures on a thread of its own. The thread that
// feeds the decoder hands each picture over and goes back to the decoder at
// once: a frame-threaded decoder only has as many pictures in flight as it
// has threads, so every millisecond its feeder spends converting is a
// millisecond one of its threads waits for a packet. The hand-over is small
// and bounded (kPicturesInFlight); a feeder that finds it full waits for the
// converter, which is never long (one conversion).
//
// The stage touches no engine state: the feeder takes the converted bitmaps
// back (takeConverted) and queues them itself, so that a worker the engine has
// given up reaches nothing through its stage either.
//
// Threads: one feeder (the pixel thread, or the decoding benchmark) calls
// every member; the stage's own converter thread runs from construction to
// destruction. Pictures still in the stage when it is destroyed are dropped.
#pragma once

#include "engine/ffmpeg_handles.h"
#include "engine/media_payloads.h"
#include "engine/video_conversion.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class VideoConversionStage {
public:
    // Pictures handed over and not yet converted: one converting, one waiting.
    static constexpr int kPicturesInFlight = 2;

    struct Converted {
        SharedBytes bitmap;  // null when the picture could not be converted that way
        double ptsSec = 0.0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    // onConverted runs on the converter thread, with no lock held, after each
    // picture is converted (the feeder sleeps until it can take it back).
    explicit VideoConversionStage(std::function<void()> onConverted = {});
    ~VideoConversionStage();
    VideoConversionStage(const VideoConversionStage&) = delete;
    VideoConversionStage& operator=(const VideoConversionStage&) = delete;

    // Takes over the frame's reference (the frame is left empty) and converts
    // it as conversion says. Waits while kPicturesInFlight pictures wait for
    // their conversion (converted ones do not count: only the feeder takes them).
    void submit(AVFrame* frame, PictureConversion conversion, double ptsSec);
    // The pictures converted so far, oldest first, into out (appended).
    void takeConverted(std::deque<Converted>& out);
    // Waits until every picture handed over is converted.
    void waitUntilConverted();
    // Pictures handed over and not yet taken back.
    int pending() const;

private:
    struct Job {
        FramePtr frame;
        PictureConversion conversion;
        double ptsSec;
    };
    void convertUntilStopped();

    const std::function<void()> onConverted_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // a job arrived, a job was converted, or stop
    std::deque<Job> jobs_;             // mutex_
    std::deque<Converted> converted_;  // mutex_
    bool isConverting_ = false;        // mutex_
    bool stop_ = false;                // mutex_
    std::thread converter_;
};
