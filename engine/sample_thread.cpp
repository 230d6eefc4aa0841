// The sample thread: decodes the current audio stream into per-channel blocks
// (one block per channel for planar formats, one interleaved block otherwise),
// keeps about 80 decoded frames queued, tells the output when enough is there
// to play, and re-bases the clock on the first block after a seek.
#include "engine/my_caopengl_layer.h"

#include "engine/audio_sample_converter.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <mutex>

namespace {

constexpr int kGuessedPlanarFrameSize = 512;        // samples, when the decoder reports none
constexpr int kGuessedInterleavedFrameSize = 1024;
constexpr int kQueueTargetBlocks = 80;              // decoded frames kept ahead of the output
constexpr int kLargeFrameQueueTargetBlocks = 50;    // ... when one frame of all channels is this big:
constexpr int kLargeFrameBytes = 384000;
constexpr int kMaxCountedDecodingErrors = 4;

}  // namespace

void MyCAOpenGLLayer::addSampleToQueueOnThreadOnlyOne(EngineWorker& worker) {
    worker.runLoop([this, &worker] { return samplePass(worker); });
}

int MyCAOpenGLLayer::sampleQueueTarget(int frameSize, int channels) {
    const std::int64_t frameBytes = std::int64_t(frameSize) * channels * audioBytesPerChannel;
    return frameBytes >= kLargeFrameBytes ? kLargeFrameQueueTargetBlocks : kQueueTargetBlocks;
}

WorkerPass MyCAOpenGLLayer::samplePass(EngineWorker& worker) {
    if (rate_.load() == 0.0 || !aCodecCtx) return WorkerPass::Idle;
    const int sampleRate = aCodecCtx->sample_rate;
    std::int64_t readed = 0;
    {
        std::lock_guard lock(sampleCountMutex);
        readed = gReadedSampleCount;
    }
    if (aCodecCtx->frame_size == 0) {
        aCodecCtx->frame_size = isPlanarAudio() ? kGuessedPlanarFrameSize : kGuessedInterleavedFrameSize;
        isFrameSizeZero = true;
    }
    const int frameSize = aCodecCtx->frame_size;
    const std::int64_t framesLeft = unitsLeftBeforeEnd(sampleRate, static_cast<double>(readed)) / frameSize;
    const std::int64_t target =
        std::min<std::int64_t>(sampleQueueTarget(frameSize, aCodecCtx->ch_layout.nb_channels), framesLeft);
    if (target <= 0) return WorkerPass::Idle;
    // A cut-short file never fills the queue to its target: what it holds is
    // all there is. One whose container gave no audio at all since the seek
    // (a damaged MP4 index) starts the output too, whose clock then runs over
    // silence while pictures remain.
    const bool isAudioOver = isContainerExhausted.load() && audioPacketQueue.isEmpty();
    const bool picturesRemain = !bitmapDataQueue.isEmpty() || !pixelBufferQueue.isEmpty() || !videoPacketQueue.isEmpty();
    const bool isLastAudioQueued =
        isAudioOver && (!sampleDataQueue[0].isEmpty() || (isSeekingAudio.load() && picturesRemain));
    if (sampleDataQueue[0].count() >= target || isLastAudioQueued) {
        std::lock_guard lock(enoughMutex);
        isEnoughSample = true;
        if (rate_.load() != 0.0) startOutputUnit();
        return WorkerPass::Idle;
    }
    if (sampleDataQueue[0].isEmpty() && audioPacketQueue.isEmpty() && videoPacketQueue.isEmpty())
        return WorkerPass::Idle;
    SharedPacket packet;
    if (!getAudioPacket(packet)) return WorkerPass::Idle;  // wait for the packet thread instead of spinning
    if (!decodeAudioPacket(worker, packet)) return WorkerPass::Idle;  // cancelled: touch nothing
    removeAudioPacket();
    return WorkerPass::Again;
}

// Feeds one packet and queues every frame it gives. Answers false when the
// worker was cancelled during a decoder call.
bool MyCAOpenGLLayer::decodeAudioPacket(EngineWorker& worker, const SharedPacket& packet) {
    CodecContextRef context = aCodecCtx;
    SharedFrame frame = makeSharedFrame();
    int sent = 0;
    int received = 0;
    if (!worker.unleased([&] {
            sent = avcodec_send_packet(context.get(), packet.get());
            received = sent < 0 ? sent : avcodec_receive_frame(context.get(), frame.get());
        }))
        return false;
    while (received >= 0) {
        queueAudioFrame(frame.get(), *packet);
        av_frame_unref(frame.get());
        if (!worker.unleased([&] { received = avcodec_receive_frame(context.get(), frame.get()); })) return false;
    }
    if (received != AVERROR(EAGAIN) && received != AVERROR_EOF)
        countAudioDecodingError = std::min(countAudioDecodingError + 1, kMaxCountedDecodingErrors);
    return true;
}

// One decoded frame becomes its blocks: a private copy of each plane (or of
// the interleaved samples), all channels queued under one hold of the queue
// lock so that the render callback never finds one channel ahead of another.
void MyCAOpenGLLayer::queueAudioFrame(const AVFrame* frame, const AVPacket& packet) {
    const int channels = std::min(frame->ch_layout.nb_channels, kMaxAudioChannels);
    if (channels < 1 || frame->nb_samples <= 0) return;
    const int sampleRate = aCodecCtx->sample_rate;
    const bool planar = isPlanarAudio();
    std::array<SharedBytes, kMaxAudioChannels> blocks;
    int size = 0;
    if (AudioSampleConverter::isNeededFor(frame->format)) {
        if (!sampleConverter) sampleConverter = std::make_shared<AudioSampleConverter>();
        blocks[0] = sampleConverter->convert(frame, &size);
        if (!blocks[0]) return;
    } else {
        size = av_samples_get_buffer_size(nullptr, frame->ch_layout.nb_channels, frame->nb_samples,
                                          static_cast<AVSampleFormat>(frame->format), 1);
        if (size <= 0) return;
        if (planar) size /= frame->ch_layout.nb_channels;
        for (int c = 0; c < (planar ? channels : 1); ++c) {
            // Sized to the frame, so frames of any size fit.
            blocks[c] = makeBytes(static_cast<size_t>(size));
            std::memcpy(blocks[c]->data(), frame->extended_data[c], static_cast<size_t>(size));
        }
    }
    if (isFrameSizeZero) {
        aCodecCtx->frame_size = frame->nb_samples;
        isFrameSizeZero = false;
    }
    const AVRational timeBase = pFormatCtx->streams[audioStreamIdx]->time_base;
    // A block without a decoding time stamp continues where the previous one ended.
    double time = packet.dts != AV_NOPTS_VALUE ? packet.dts * av_q2d(timeBase) : nextAudioBlockSec;
    nextAudioBlockSec = time + double(frame->nb_samples) / sampleRate;
    if (isSeekingAudio.load()) {
        SoundBlocks sound{blocks, size, planar ? channels : 1, planar ? audioBytesPerChannel : audioBytesPerChannel * channels};
        if (!startSoundAtSeekTarget(sound, time)) return;  // wholly before the target
        isSeekingAudio.store(false);
    }
    {
        std::lock_guard lock(sampleDataQueueMutex);
        for (int c = 0; c < (planar ? channels : 1); ++c) addSampleData(blocks[c], size, time, c);
    }
    const int samplesPerChannel = planar ? size / audioBytesPerChannel : size / (audioBytesPerChannel * channels);
    std::lock_guard lock(sampleCountMutex);
    gReadedSampleCount += samplesPerChannel;
}
