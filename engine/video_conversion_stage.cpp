/*
 * Passes jobs between two threads around one mutex: submit queues a job, the converter thread pops
 * it, converts it unlocked and appends the result to converted_, which takeConverted empties.
 * While a job is being converted it is in neither queue, and isConverting_ stands for it in the
 * counts and waits. One condition variable serves both sides, hence notify_all.
 */
#include "engine/video_conversion_stage.h"

#include "engine/pixel_conversion.h"
#include "engine/video_conversion_bitmaps.h"

VideoConversionStage::VideoConversionStage(std::function<void()> onConverted)
    : onConverted_(std::move(onConverted)), converter_([this] { convertUntilStopped(); }) {}

VideoConversionStage::~VideoConversionStage() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the converter cannot check its wait condition, miss the flag and
        // then sleep through the notify.
        stop_ = true;
    }
    changed_.notify_all();
    converter_.join();
}

void VideoConversionStage::submit(AVFrame* frame, PictureConversion conversion, double ptsSec) {
    FramePtr job = makeFrame();
    av_frame_move_ref(job.get(), frame);
    std::unique_lock lock(mutex_);
    // With one picture converting and one queued, 1 + 1 is not below 2, so the feeder sleeps until
    // isConverting_ drops.
    changed_.wait(lock, [this] { return static_cast<int>(jobs_.size()) + (isConverting_ ? 1 : 0) < kPicturesInFlight; });
    jobs_.push_back({std::move(job), conversion, ptsSec});
    lock.unlock();
    changed_.notify_all();
}

void VideoConversionStage::takeConverted(std::deque<Converted>& out) {
    std::lock_guard lock(mutex_);
    while (!converted_.empty()) {
        out.push_back(std::move(converted_.front()));
        converted_.pop_front();
    }
}

void VideoConversionStage::waitUntilConverted() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !isConverting_; });
}

int VideoConversionStage::pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(jobs_.size() + converted_.size()) + (isConverting_ ? 1 : 0);
}

void VideoConversionStage::convertUntilStopped() {
    Yuv420pNormalizer normalizer;  // this thread's own: it keeps a scaler between pictures
    BitmapRecycler recycler;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // Tested before the queue, so waiting jobs do not delay the join in the destructor.
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        isConverting_ = true;
        lock.unlock();
        Converted done{convertFrameToBitmap(job.frame.get(), job.conversion, normalizer, &recycler), job.ptsSec,
                       job.frame->width, job.frame->height};
        job.frame.reset();  // the decoder's picture goes back to its pool before the next one is taken
        lock.lock();
        isConverting_ = false;
        converted_.push_back(std::move(done));
        changed_.notify_all();
        if (onConverted_) {
            // mutex_ is not recursive: a callback that called pending() with it held would
            // deadlock.
            lock.unlock();
            onConverted_();
            lock.lock();
        }
    }
}
