// The one-frame display of a seek: reads on from where the container landed,
// decodes from the key frame on to the target without converting the
// pictures before it, keeps the picture at the target for the presenter, and
// queues the sound from the target on for the sample thread.
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Packets that give no picture in a row after which the one-frame display gives up.
constexpr int kOneFrameDecodeFailures = 5;
// Seconds of video packets read without a key frame after which the display
// shows what it has: a stream with one key frame is never read to its end.
constexpr double kKeyFrameSearchSec = 3.0;
// The same bound for packets without time stamps.
constexpr int kKeyFrameSearchPackets = 300;
// A file without a seek index lands where its time stamps say, not on a key
// frame: when its first key frame is after the target, it is read again from
// this much earlier, doubled at every try.
constexpr double kFirstPreRollSec = 2.0;
constexpr int kPreRollAttempts = 4;

double ticksToSec(std::int64_t ticks, AVRational timeBase) {
    return static_cast<double>(ticks) * av_q2d(timeBase);
}

// The presentation time of a packet, else its decoding time; NaN when it has neither.
double packetSec(const AVPacket& packet, AVRational timeBase) {
    if (packet.pts != AV_NOPTS_VALUE) return ticksToSec(packet.pts, timeBase);
    if (packet.dts != AV_NOPTS_VALUE) return ticksToSec(packet.dts, timeBase);
    return std::numeric_limits<double>::quiet_NaN();
}

// Pictures a frame-threaded decoder holds back before its first output: those
// packets are the pipeline filling, not failed decodes.
int frameThreadDelay(const AVCodecContext& decoder) {
    const int threads = (decoder.active_thread_type & FF_THREAD_FRAME) ? std::max(decoder.thread_count - 1, 0) : 0;
    return threads + std::max(decoder.has_b_frames, 0);
}

}  // namespace

void MyCAOpenGLLayer::displayJustOneVideoFrame(double target) {
    const bool hardware = isMacSupportH264Acc();
    oneFrame = OneFrameSearch{};
    oneFrame.pictureFromSec =
        isFastSeeking_ || hardware ? -std::numeric_limits<double>::infinity() : target - 0.5 / videoFrameRate();
    OneFrameRead read = OneFrameRead::EndOfStream;
    double preRoll = kFirstPreRollSec;
    for (int attempt = 0;; ++attempt) {
        read = readOnToPictureAt(target, attempt < kPreRollAttempts && !isFastSeeking_);
        if (read != OneFrameRead::LandedAfterTarget) break;
        removeAllAudioPackets();
        if (target - preRoll <= startTimeSec() || !seekVideoStreamBackward(target - preRoll)) rewindContainerToStart();
        preRoll *= 2.0;
    }
    if (read != OneFrameRead::Shown && read != OneFrameRead::Failed && !hardware) showLastPictureBeforeTarget();
    oneFrame = OneFrameSearch{};
    if (read == OneFrameRead::Failed) isSeekingVideo.store(false);
    else setAsynchronous(true);
}

MyCAOpenGLLayer::OneFrameRead MyCAOpenGLLayer::readOnToPictureAt(double target, bool mayStartEarlier) {
    const AVRational videoTimeBase = pFormatCtx->streams[videoStreamIdx]->time_base;
    const double fps = videoFrameRate();
    const bool hardware = isMacSupportH264Acc();
    const int failureLimit = kOneFrameDecodeFailures + (hardware ? 0 : frameThreadDelay(*vCodecCtx));
    const double tolerance = 0.5 / fps;
    bool hasKeyPacket = false;
    int failures = 0;
    int searched = 0;
    double firstVideoSec = std::numeric_limits<double>::quiet_NaN();
    const SharedPacket packet = makeSharedPacket();
    const SharedPacket decoding = makeSharedPacket();
    while (av_read_frame(pFormatCtx.get(), packet.get()) >= 0) {
        noteReadTime(*packet);
        if (packet->stream_index == audioStreamIdx) {
            queueAudioPacketFrom(packet.get(), target);
            continue;
        }
        if (packet->stream_index != videoStreamIdx) {
            av_packet_unref(packet.get());
            continue;
        }
        const double sec = packetSec(*packet, videoTimeBase);
        if (std::isnan(firstVideoSec)) firstVideoSec = sec;
        const bool isKey = packet->flags & AV_PKT_FLAG_KEY;
        if (!hasKeyPacket && !isKey) {
            av_packet_unref(packet.get());
            if (++searched > kKeyFrameSearchPackets || sec - firstVideoSec > kKeyFrameSearchSec)
                return OneFrameRead::GaveUp;
            continue;
        }
        if (!hasKeyPacket && mayStartEarlier && sec > target + tolerance && target > startTimeSec()) {
            av_packet_unref(packet.get());
            return OneFrameRead::LandedAfterTarget;
        }
        hasKeyPacket = true;
        av_packet_ref(decoding.get(), packet.get());
        if (hardware) addVideoPacket(packet.get());  // the hardware pixel thread decodes them again
        av_packet_unref(packet.get());
        const OneFrameStep step = hardware ? (decodingJustOneVideoFrameForVDADecoder(decoding.get()) ? OneFrameStep::Shown
                                                                                                      : OneFrameStep::Nothing)
                                           : decodingJustOneVideoFrameForNormal(decoding.get(), fps);
        const std::int64_t dts = decoding->dts;
        av_packet_unref(decoding.get());
        if (step == OneFrameStep::Shown) {
            if (hardware && dts != AV_NOPTS_VALUE) seekingMovieTimeSec.store(ticksToSec(dts, videoTimeBase));
            return OneFrameRead::Shown;
        }
        failures = step == OneFrameStep::Nothing ? failures + 1 : 0;
        if (failures >= failureLimit) return OneFrameRead::Failed;
    }
    if (!hardware && hasKeyPacket && decodingJustOneVideoFrameForNormal(nullptr, fps) == OneFrameStep::Shown)
        return OneFrameRead::Shown;
    return OneFrameRead::EndOfStream;
}

// Sound before the target is never played: the clock starts at the target.
void MyCAOpenGLLayer::queueAudioPacketFrom(AVPacket* packet, double target) {
    const AVRational audioTimeBase = pFormatCtx->streams[audioStreamIdx]->time_base;
    const double duration = packet->duration > 0 ? ticksToSec(packet->duration, audioTimeBase) : 0.0;
    if (packet->dts != AV_NOPTS_VALUE && ticksToSec(packet->dts, audioTimeBase) + duration > target)
        addAudioPacket(packet);
    av_packet_unref(packet);
}

// One packet into the decoder (null drains it) and every picture it gives:
// pictures before the target only serve as references; the first one at or
// after it, once a key picture has come out, is shown.
MyCAOpenGLLayer::OneFrameStep MyCAOpenGLLayer::decodingJustOneVideoFrameForNormal(AVPacket* packet, double fps) {
    const int sent = avcodec_send_packet(vCodecCtx.get(), packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) return OneFrameStep::Nothing;
    OneFrameStep step = OneFrameStep::Nothing;
    for (;;) {
        FramePtr frame = makeFrame();
        if (!frame || avcodec_receive_frame(vCodecCtx.get(), frame.get()) < 0) return step;
        step = OneFrameStep::Decoded;
        if (frame->key_frame) oneFrame.hasKeyPicture = true;
        if (!oneFrame.hasKeyPicture) continue;
        if (pictureStreamTimeSec(*frame) < oneFrame.pictureFromSec) {
            oneFrame.lastBeforeTarget = std::move(frame);
            continue;
        }
        showSeekPicture(frame.get(), fps);
        return OneFrameStep::Shown;
    }
}

// A target after the last picture shows the last picture.
void MyCAOpenGLLayer::showLastPictureBeforeTarget() {
    if (oneFrame.lastBeforeTarget) showSeekPicture(oneFrame.lastBeforeTarget.get(), videoFrameRate());
}

void MyCAOpenGLLayer::showSeekPicture(AVFrame* frame, double fps) {
    const double sec = pictureStreamTimeSec(*frame);
    if (!std::isnan(sec)) seekingMovieTimeSec.store(sec);
    addBitmapDataToQueueWithAVFrame(frame, 0.0, fps);
}

double MyCAOpenGLLayer::pictureStreamTimeSec(const AVFrame& frame) const {
    const AVRational timeBase = pFormatCtx->streams[videoStreamIdx]->time_base;
    if (frame.best_effort_timestamp != AV_NOPTS_VALUE) return ticksToSec(frame.best_effort_timestamp, timeBase);
    if (frame.pkt_dts != AV_NOPTS_VALUE) return ticksToSec(frame.pkt_dts, timeBase);
    return std::numeric_limits<double>::quiet_NaN();
}
