// The software pixel thread: reads video packets, decodes them with FFmpeg's
// frame threads and hands every picture to the conversion, keeping at most 15
// converted pictures ahead of the clock (fewer when the picture budget says
// so, picture_memory_budget.h) and no more than the movie has left.
// The conversion runs on a stage thread of its own (video_conversion_stage.h),
// so the decoder is fed again while a picture converts; the pictures in the
// stage count against the limit like the queued ones.
//
// Two departures from a plain packet-in, picture-out loop, both for the
// decoder's frame threads: a picture is timed by the decoding time stamp of
// the packet that made the decoder return it as FFmpeg reports it on the
// frame (pkt_dts), which leaves out the threads' delay; and once the container
// is exhausted the decoder is drained, so the last pictures it holds are shown.
#include "engine/my_caopengl_layer.h"

#include "engine/video_conversion_stage.h"

extern "C" {
#include <libavutil/error.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr double kHopelesslyLateSec = 2.5;   // a packet this far behind the clock may be dropped
constexpr int kLateDropQueueLength = 200;    // ... but only with this many video packets queued
// The packet thread keeps about 100 packets ahead, so only the end of the
// video stream (the container's, or a video that ends long before its sound)
// or a reading stall of seconds leaves nothing unread this long.
constexpr std::chrono::milliseconds kVideoStarvedBeforeEnd{250};

}  // namespace

void MyCAOpenGLLayer::addBitmapDataToQueueOnThreadOnlyOne(EngineWorker& worker) {
    // Lives as long as the thread body: a stopped thread's pictures go with it.
    // A converted picture wakes the thread to queue it.
    VideoConversionStage stage([wakeUp = pixelWakeUp] { wakeUp->notify(); });
    worker.runLoop([this, &worker, &stage] { return softwarePixelPass(worker, stage); });
}

WorkerPass MyCAOpenGLLayer::softwarePixelPass(EngineWorker& worker, VideoConversionStage& stage) {
    queueConvertedPictures(stage);
    if (rate_.load() == 0.0 || !vCodecCtx) return WorkerPass::Idle;
    const double fps = videoFrameRate();
    const double now = currentTimeSec();
    const std::int64_t framesLeft = unitsLeftBeforeEnd(fps, std::trunc(now * fps));
    const int wanted = static_cast<int>(std::min<std::int64_t>(framesLeft, maxQueuedPictures));
    if (wanted <= 0 || bitmapDataQueue.count() + stage.pending() >= wanted) return WorkerPass::Idle;
    // Nothing unread: sleep until the packet thread queues more, and drain the
    // decoder once the container is exhausted.
    SharedPacket packet;
    if (!getVideoPacket(packet)) return drainVideoDecoderAtEnd(worker, stage);
    videoStarvedSince.reset();
    if (isLatePacketToDrop(*packet)) {
        removeVideoPacket();
        return WorkerPass::Again;
    }
    if (!decodeVideoPacket(worker, stage, packet)) return WorkerPass::Idle;  // cancelled: touch nothing
    queueConvertedPictures(stage);
    return WorkerPass::Again;
}

bool MyCAOpenGLLayer::isLatePacketToDrop(const AVPacket& packet) {
    if (packet.dts == AV_NOPTS_VALUE) return false;
    const double dtsSec = packet.dts * av_q2d(pFormatCtx->streams[videoStreamIdx]->time_base);
    double late = currentTimeSec() - dtsSec;
    if (late <= kHopelesslyLateSec || videoPacketQueue.count() < kLateDropQueueLength) return false;
    const double seekTarget = seekingMovieTimeSec.load();
    if (seekTarget != 0.0) {
        late = seekTarget - dtsSec;
        seekingMovieTimeSec.store(0.0);
    }
    return late > kHopelesslyLateSec && !(packet.flags & AV_PKT_FLAG_KEY);
}

double MyCAOpenGLLayer::pictureTimeOf(std::int64_t dts, std::int64_t pts) {
    const double tick = av_q2d(pFormatCtx->streams[videoStreamIdx]->time_base);
    const double t = dts != AV_NOPTS_VALUE ? dts * tick : 0.0;
    if (t != 0.0) {
        gNextVideoFramePtsSec.store(t + tick);
        return t;
    }
    const double next = gNextVideoFramePtsSec.load();
    gNextVideoFramePtsSec.store(next + tick);
    return pts == AV_NOPTS_VALUE ? next : pts * tick;
}

// The pixel thread runs again as soon as a seek has decoded its picture, often
// before the presenter has taken that picture: its own pictures are always
// queued, never taken for the seek's (which would lose them, and show a later
// picture than the seek's).
void MyCAOpenGLLayer::queueConvertedPictures(VideoConversionStage& stage) {
    std::deque<VideoConversionStage::Converted> converted;
    stage.takeConverted(converted);
    for (VideoConversionStage::Converted& picture : converted)
        if (picture.bitmap) addBitmapData(std::move(picture.bitmap), picture.ptsSec, picture.width, picture.height);
}

bool MyCAOpenGLLayer::isBeforeSeekTarget(const AVFrame& frame) {
    const double skipUntil = pictureSkipUntilSec.load();
    if (skipUntil == kNoPictureSkip) return false;
    if (pictureStreamTimeSec(frame) < skipUntil) return true;
    pictureSkipUntilSec.store(kNoPictureSkip);
    return false;
}

// The time and the conversion are taken here, in decoding order; only the
// hand-over, which may wait for the stage, runs unleased.
bool MyCAOpenGLLayer::handOverDecodedPicture(EngineWorker& worker, VideoConversionStage& stage, AVFrame* frame) {
    if (isBeforeSeekTarget(*frame)) return true;  // decoded as a reference only, never converted
    const double ptsSec = pictureTimeOf(frame->pkt_dts, frame->pts);
    const PictureConversion conversion = conversionOfDecodedFrame(frame);
    return worker.unleased([&] { stage.submit(frame, conversion, ptsSec); });
}

// Feeds one packet and hands over every picture the decoder returns. The packet
// stays queued until a picture comes out; then every packet read so far is
// dropped. Answers false when the worker was cancelled during a decoder call.
bool MyCAOpenGLLayer::decodeVideoPacket(EngineWorker& worker, VideoConversionStage& stage, const SharedPacket& packet) {
    if (!vFrame) vFrame = makeSharedFrame();
    CodecContextRef context = vCodecCtx;
    SharedFrame frame = vFrame;
    int received = 0;
    if (!worker.unleased([&] {
            if (avcodec_send_packet(context.get(), packet.get()) == AVERROR_EOF) {
                avcodec_flush_buffers(context.get());  // drained at a false end: start again
                avcodec_send_packet(context.get(), packet.get());
            }
            received = avcodec_receive_frame(context.get(), frame.get());
        }))
        return false;
    isVideoDecoderDrained = false;
    if (received < 0) return true;
    for (;;) {
        if (!handOverDecodedPicture(worker, stage, frame.get())) return false;
        if (!worker.unleased([&] { received = avcodec_receive_frame(context.get(), frame.get()); })) return false;
        if (received < 0) break;
    }
    vFrame.reset();
    removeVideoPacket();
    return true;
}

// The packet thread queues every packet before it notes the end, so nothing
// more comes once the container is exhausted and the queue is empty; else the
// thread checks again when the starving has lasted kVideoStarvedBeforeEnd.
bool MyCAOpenGLLayer::isVideoReadingOver(EngineWorker& worker) {
    if (isContainerExhausted.load() && videoPacketQueue.isEmpty()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (!videoStarvedSince) videoStarvedSince = now;
    const auto starved = now - *videoStarvedSince;
    if (starved >= kVideoStarvedBeforeEnd) return true;
    worker.limitNextSleep(kVideoStarvedBeforeEnd - starved);
    return false;
}

// A drained decoder that gets packets again is flushed and goes on.
WorkerPass MyCAOpenGLLayer::drainVideoDecoderAtEnd(EngineWorker& worker, VideoConversionStage& stage) {
    if (isVideoDecoderDrained || !isVideoReadingOver(worker)) return WorkerPass::Idle;
    CodecContextRef context = vCodecCtx;
    SharedFrame frame = makeSharedFrame();
    int received = 0;
    if (!worker.unleased([&] {
            avcodec_send_packet(context.get(), nullptr);
            received = avcodec_receive_frame(context.get(), frame.get());
        }))
        return WorkerPass::Idle;
    while (received >= 0) {
        if (!handOverDecodedPicture(worker, stage, frame.get())) return WorkerPass::Idle;
        if (!worker.unleased([&] { received = avcodec_receive_frame(context.get(), frame.get()); }))
            return WorkerPass::Idle;
    }
    isVideoDecoderDrained = true;
    removeVideoPacket();
    return WorkerPass::Idle;
}
