// Seeking: repositioning the container and the decoders with the workers
// stopped, re-basing the clock on the target, and showing one picture there.
//
// A seek lands on the picture asked for: the container goes to the key frame
// at or before the target and the decoders decode on to the target, showing
// and playing nothing before it. With fast seeking on (slow machines), the
// container goes to a key frame near the target and playback starts there.
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

// Container seeks tried before going on from wherever the container stands.
constexpr int kSeekAttempts = 5;
// Each retry aims this much earlier, never before 0.0.
constexpr double kSeekRetryStepSec = 1.0;
// Targets this close to the start land on the first key frame of the index (fast seeking).
constexpr double kNearStartSec = 2.0;
// Targets this close to the end land on the third index entry from the end (fast seeking).
constexpr double kNearEndMarginSec = 2.0;
// The near-start and near-end rules need an index with at least this many entries.
constexpr int kIndexEntriesForRules = 4;
// The rewind to the start aims this far (AV_TIME_BASE units: 1 s) before the container's start.
constexpr std::int64_t kRewindLeadTicks = AV_TIME_BASE;
// Frame rate assumed when a stream gives neither a usable average nor base rate.
constexpr double kFallbackFrameRate = 25.0;

bool isUsableRate(double rate) { return std::isfinite(rate) && rate > 0.0; }

std::int64_t secToTicks(double sec, AVRational timeBase) {
    return static_cast<std::int64_t>(std::floor(sec / av_q2d(timeBase)));
}

}  // namespace

double MyCAOpenGLLayer::videoFrameRate() const {
    if (!pFormatCtx || videoStreamIdx < 0) return kFallbackFrameRate;
    const AVStream* stream = pFormatCtx->streams[videoStreamIdx];
    const double average = av_q2d(stream->avg_frame_rate);
    if (isUsableRate(average)) return average;
    const double base = av_q2d(stream->r_frame_rate);
    return isUsableRate(base) ? base : kFallbackFrameRate;
}

bool MyCAOpenGLLayer::hasOpenVideoStream() const { return pFormatCtx && vCodecCtx && videoStreamIdx >= 0; }

void MyCAOpenGLLayer::setCurrentTimeSec(double t, bool isOneFrame) {
    std::lock_guard seekLock(seekMutex);
    const float volume = volumeOfOutputUnit();
    setVolume(0.0f);
    stopAllWorkers();
    disposeOutputUnit();
    isContainerExhausted.store(false);
    if (decoder) flushVDADecoder();
    removeAllVideoPackets();
    removeAllAudioPackets();
    if (!hasOpenVideoStream() || !std::isfinite(t)) {
        setDefaultOutputAUWithVolume(volume);
        return;
    }
    const double target = isFastSeeking_ ? seekContainerNearKeyFrame(startTimeSec() + t)
                                         : seekContainerBeforeTarget(startTimeSec() + t);
    avcodec_flush_buffers(vCodecCtx.get());
    if (aCodecCtx) avcodec_flush_buffers(aCodecCtx.get());
    isSeekingVideo.store(true);
    isSeekingAudio.store(true);
    isVideoDecoderDrained.store(false);
    isHeldPicturesReleasedAtEnd.store(false);
    videoStarvedSince.reset();
    emptyEverythingForSeek();
    {
        std::lock_guard countLock(sampleCountMutex);
        gOutputtedSampleCount = static_cast<std::int64_t>(clockSampleRate() * target);
        gReadedSampleCount = gOutputtedSampleCount;
    }
    gNextVideoFramePtsSec.store(target);
    seekingMovieTimeSec.store(target);
    audioSeekTargetSec = target;
    // The pixel thread decodes on to the target itself when no picture is shown here.
    const double halfPicture = 0.5 / videoFrameRate();
    pictureSkipUntilSec.store(isFastSeeking_ || isOneFrame ? kNoPictureSkip : target - halfPicture);
    if (isOneFrame) displayJustOneVideoFrame(target);
    else isSeekingVideo.store(false);
    setDefaultOutputAUWithVolume(volume);
}

// The key frame at or before the target; the answer is the target itself,
// kept inside the movie.
double MyCAOpenGLLayer::seekContainerBeforeTarget(double target) {
    const double start = startTimeSec();
    target = std::max(target, start);
    if (fileDurationSec_ > 0.0) target = std::min(target, start + fileDurationSec_);
    const AVStream* stream = pFormatCtx->streams[videoStreamIdx];
    // At the start the container goes to its first packet: a file without a seek
    // index would otherwise land after the first key frame.
    const double firstPictureSec =
        stream->start_time == AV_NOPTS_VALUE ? start : static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
    if (target <= std::max(start, firstPictureSec) || !seekVideoStreamBackward(target)) rewindContainerToStart();
    return target;
}

bool MyCAOpenGLLayer::seekVideoStreamBackward(double sec) {
    const AVRational timeBase = pFormatCtx->streams[videoStreamIdx]->time_base;
    return av_seek_frame(pFormatCtx.get(), videoStreamIdx, secToTicks(sec, timeBase), AVSEEK_FLAG_BACKWARD) >= 0;
}

void MyCAOpenGLLayer::rewindContainerToStart() {
    AVFormatContext* container = pFormatCtx.get();
    // A seek index names the first key frame itself.
    AVStream* video = container->streams[videoStreamIdx];
    if (avformat_index_get_entries_count(video) > 0 &&
        av_seek_frame(container, videoStreamIdx, avformat_index_get_entry(video, 0)->timestamp, AVSEEK_FLAG_BACKWARD) >= 0)
        return;
    // Aimed before the first packet: a search by time stamps (no seek index)
    // for the start itself stops at the last packet before it, which can be
    // the picture after the first key frame.
    const std::int64_t start = (container->start_time == AV_NOPTS_VALUE ? 0 : container->start_time) - kRewindLeadTicks;
    if (avformat_seek_file(container, -1, std::numeric_limits<std::int64_t>::min(), start, start, 0) >= 0) return;
    av_seek_frame(container, -1, 0, AVSEEK_FLAG_BYTE);
}

// Fast seeking: the video stream near target (stream time line); answers the
// target the clock is set to.
double MyCAOpenGLLayer::seekContainerNearKeyFrame(double target) {
    AVStream* stream = pFormatCtx->streams[videoStreamIdx];
    const AVRational timeBase = stream->time_base;
    const int entries = avformat_index_get_entries_count(stream);
    // A movie shorter than the margin has its near-end zone from the start,
    // never before it; one whose container tells no duration has none.
    const bool hasKnownEnd = fileDurationSec_ > 0.0;
    const double endTarget = std::max(0.0, fileDurationSec_ + startTimeSec() - kNearEndMarginSec);
    const double clock = currentTimeSec();
    std::int64_t firstTs = 0;
    bool sought = false;
    for (int attempt = 0; attempt < kSeekAttempts && !sought; ++attempt) {
        auto ts = static_cast<std::int64_t>(target / av_q2d(timeBase));
        bool isNearEnd = false;
        if (entries >= kIndexEntriesForRules) {
            if (target <= kNearStartSec) {
                ts = avformat_index_get_entry(stream, isUglyKeyframe_ ? 2 : 0)->timestamp;
                target = 0.0;
            }
            if (hasKnownEnd && target >= endTarget) {
                target = endTarget;
                // An index of every picture (MP4) has its third entry from the
                // end just before the end. An index of key frames only (Matroska
                // cues) can have it tens of seconds earlier: there the backward
                // seek from the target itself finds the key frame nearest the end.
                const auto endTicks = static_cast<std::int64_t>(endTarget / av_q2d(timeBase));
                ts = std::max(avformat_index_get_entry(stream, entries - 3)->timestamp, endTicks);
                isNearEnd = true;
            }
        }
        // An index that lists every picture (MP4) rarely has a key frame after
        // its third entry from the end: a forward seek there fails, and the
        // retries would walk back into the near-start zone and land at 0.
        const bool backward = isNearEnd || target <= clock;
        const int flags = AVSEEK_FLAG_FRAME | (backward ? AVSEEK_FLAG_BACKWARD : 0);
        if (attempt == 0) firstTs = ts;
        sought = av_seek_frame(pFormatCtx.get(), videoStreamIdx, ts, flags) >= 0;
        if (!sought) target = std::max(0.0, target - kSeekRetryStepSec);
    }
    // Past the last key frame every forward seek fails, and the failed ones
    // leave the container at its end, so that the movie would end at once:
    // it plays on from the key frame before the first target instead.
    // A target before the first key frame has nothing behind it (a cut-short
    // Matroska file's index holds only its first key frame, a little after 0):
    // the key frame after it is taken.
    if (!sought && av_seek_frame(pFormatCtx.get(), videoStreamIdx, firstTs, AVSEEK_FLAG_FRAME | AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(pFormatCtx.get(), videoStreamIdx, firstTs, AVSEEK_FLAG_FRAME);
    return target;
}

void MyCAOpenGLLayer::emptyEverythingForSeek() {
    removeAllSampleDatas();
    emptyPictureQueuesAndHolding();
    freeSamplePools();
}
