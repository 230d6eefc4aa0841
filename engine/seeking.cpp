// Seeking: repositioning the container and the decoders with the workers
// stopped, re-basing the clock on the target, and showing one picture there.
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Container seeks tried before going on from wherever the container stands.
constexpr int kSeekAttempts = 5;
// Each retry aims this much earlier, never before 0.0.
constexpr double kSeekRetryStepSec = 1.0;
// Targets this close to the start land on the first key frame of the index.
constexpr double kNearStartSec = 2.0;
// Targets this close to the end land on the third index entry from the end.
constexpr double kNearEndMarginSec = 2.0;
// The near-start and near-end rules need an index with at least this many entries.
constexpr int kIndexEntriesForRules = 4;
// Failed decodes after which the one-frame display gives up.
constexpr int kOneFrameDecodeFailures = 5;
// Frame rate assumed when a stream gives neither a usable average nor base rate.
constexpr double kFallbackFrameRate = 25.0;

bool isUsableRate(double rate) { return std::isfinite(rate) && rate > 0.0; }

double ticksToSec(std::int64_t ticks, AVRational timeBase) {
    return static_cast<double>(ticks) * static_cast<double>(timeBase.num) / static_cast<double>(timeBase.den);
}

// Pictures a frame-threaded decoder holds back before its first output: those
// packets are the pipeline filling, not failed decodes.
int frameThreadDelay(const AVCodecContext& decoder) {
    return (decoder.active_thread_type & FF_THREAD_FRAME) ? std::max(decoder.thread_count - 1, 0) : 0;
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
    if (!hasOpenVideoStream()) {
        setDefaultOutputAUWithVolume(volume);
        return;
    }
    const double target = seekContainer(startTimeSec() + t);
    avcodec_flush_buffers(vCodecCtx.get());
    if (aCodecCtx) avcodec_flush_buffers(aCodecCtx.get());
    isSeekingVideo.store(true);
    isSeekingAudio.store(true);
    emptyEverythingForSeek();
    {
        std::lock_guard countLock(sampleCountMutex);
        const double sampleRate = aCodecCtx ? aCodecCtx->sample_rate : 0.0;
        gOutputtedSampleCount = static_cast<std::int64_t>(sampleRate * target);
        gReadedSampleCount = gOutputtedSampleCount;
    }
    gNextVideoFramePtsSec.store(target);
    vFrameForSeeking.reset();
    seekingMovieTimeSec.store(target);
    if (isOneFrame) displayJustOneVideoFrame(target);
    else isSeekingVideo.store(false);
    setDefaultOutputAUWithVolume(volume);
}

// Seeks the video stream near target (stream time line) and answers the target
// the clock is set to.
double MyCAOpenGLLayer::seekContainer(double target) {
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

void MyCAOpenGLLayer::displayJustOneVideoFrame(double target) {
    const AVStream* video = pFormatCtx->streams[videoStreamIdx];
    const AVRational audioTimeBase = pFormatCtx->streams[audioStreamIdx]->time_base;
    const double fps = videoFrameRate();
    const bool hardware = isMacSupportH264Acc();
    const int failureLimit = kOneFrameDecodeFailures + (hardware ? 0 : frameThreadDelay(*vCodecCtx));
    int keyframes = 0;
    int failures = 0;
    const SharedPacket packet = makeSharedPacket();
    const SharedPacket decoding = makeSharedPacket();
    while (av_read_frame(pFormatCtx.get(), packet.get()) >= 0) {
        if (packet->stream_index == videoStreamIdx) {
            if (packet->flags & AV_PKT_FLAG_KEY) ++keyframes;
            av_packet_ref(decoding.get(), packet.get());
            addVideoPacket(packet.get());
            if (keyframes == 0) {
                removeVideoPacket();  // nothing read: empties the queue
                av_packet_unref(decoding.get());
                continue;
            }
            const bool decoded = hardware ? decodingJustOneVideoFrameForVDADecoder(decoding.get())
                                          : decodingJustOneVideoFrameForNormal(decoding.get(), fps);
            const std::int64_t dts = decoding->dts;
            av_packet_unref(decoding.get());
            if (decoded) {
                // The software decode has recorded its picture's own time already.
                if (hardware && dts != AV_NOPTS_VALUE) seekingMovieTimeSec.store(ticksToSec(dts, video->time_base));
                if (!hardware) removeVideoPacket();
                break;
            }
            if (++failures >= failureLimit) {
                isSeekingVideo.store(false);
                return;
            }
        } else if (packet->stream_index == audioStreamIdx && packet->dts != AV_NOPTS_VALUE &&
                   ticksToSec(packet->dts, audioTimeBase) >= target) {
            addAudioPacket(packet.get());
        }
        av_packet_unref(packet.get());
    }
    setAsynchronous(true);
}

bool MyCAOpenGLLayer::decodingJustOneVideoFrameForNormal(AVPacket* packet, double fps) {
    if (!vFrameForSeeking) vFrameForSeeking = makeFrame();
    const int sent = avcodec_send_packet(vCodecCtx.get(), packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    if (avcodec_receive_frame(vCodecCtx.get(), vFrameForSeeking.get()) < 0) return false;
    const bool isKeyframe = vFrameForSeeking->key_frame != 0;
    if (isKeyframe) {
        // A frame-threaded decoder hands the picture out several packets after
        // its own: the position is the picture's decoding time, not the last packet's.
        const std::int64_t ownDts = vFrameForSeeking->pkt_dts;
        const std::int64_t dts = ownDts != AV_NOPTS_VALUE ? ownDts : packet->dts;
        if (dts != AV_NOPTS_VALUE)
            seekingMovieTimeSec.store(ticksToSec(dts, pFormatCtx->streams[videoStreamIdx]->time_base));
        addBitmapDataToQueueWithAVFrame(vFrameForSeeking.get(), 0.0, fps);
    }
    vFrameForSeeking.reset();
    return isKeyframe;
}
