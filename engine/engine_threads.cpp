// Starting and stopping the three workers, and the packet thread, which reads
// the container into the two packet queues while the movie plays.
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

// The packet thread stops reading once this many audio packets wait.
constexpr std::int32_t kAudioPacketLimit = 100;
// ... or once this many video packets wait while the audio side is not starved
constexpr std::int32_t kVideoPacketLimit = 100;
// (fewer audio packets than this and the video queue may grow past its limit).
constexpr std::int32_t kAudioPacketsBesideFullVideo = 10;
// Past this the video queue never grows: once a movie's audio has ended early,
// waiting for audio packets would read the rest of the file into memory.
constexpr std::int32_t kVideoPacketHardLimit = 500;

}  // namespace

void MyCAOpenGLLayer::startPacketThread() {
    if (packetThread) return;
    packetThread = std::make_unique<WorkerThread>(
        packetThreadMutex, packetWakeUp, [this](EngineWorker& worker) { addPacketOnThreadOnlyOne(worker); });
}

void MyCAOpenGLLayer::startPixelThread() {
    if (pixelThread) return;
    if (isMacSupportH264Acc()) {
        pixelThread = std::make_unique<WorkerThread>(bitmapDataThreadMutex, pixelWakeUp, [this](EngineWorker& worker) {
            addBitmapDataToQueueUsingVDADecoderOnThreadOnlyOne(worker);
        });
    } else {
        pixelThread = std::make_unique<WorkerThread>(bitmapDataThreadMutex, pixelWakeUp, [this](EngineWorker& worker) {
            addBitmapDataToQueueOnThreadOnlyOne(worker);
        });
    }
}

void MyCAOpenGLLayer::startSampleThread() {
    if (sampleThread) return;
    sampleThread = std::make_unique<WorkerThread>(
        sampleDataThreadMutex, sampleWakeUp, [this](EngineWorker& worker) { addSampleToQueueOnThreadOnlyOne(worker); });
}

void MyCAOpenGLLayer::stopWorker(std::unique_ptr<WorkerThread>& thread, const std::function<void()>& onCancel) {
    if (!thread) return;
    const WorkerThread::StopOutcome outcome = thread->stop(onCancel);
    thread.reset();
    if (outcome == WorkerThread::StopOutcome::Finished) return;
    // The movie's contexts are let go only once no other worker reads them either.
    stopAllWorkers();
    forgetMovieAfterLostWorker();
}

void MyCAOpenGLLayer::stopPacketThread() {
    // A read blocked in the container returns once FFmpeg sees the interrupt.
    const FormatContextRef container = pFormatCtx;
    stopWorker(packetThread, [&container] { requestReadInterrupt(container, true); });
    requestReadInterrupt(pFormatCtx, false);
}

void MyCAOpenGLLayer::stopPixelThread() { stopWorker(pixelThread); }
void MyCAOpenGLLayer::stopSampleThread() { stopWorker(sampleThread); }

void MyCAOpenGLLayer::createHoldingArraysWhenAbsent() {
    {
        std::lock_guard lock(holdingBitmapDataQueueMutex);
        if (!holdingDTSMA) holdingDTSMA.emplace();
    }
    {
        std::lock_guard lock(holdingPictureQueueMutex);
        if (!holdingFourByteQueue) holdingFourByteQueue.emplace();
    }
    std::lock_guard lock(holdingPictureStackMutex);
    if (!holdingFourByteStack) holdingFourByteStack.emplace();
}

void MyCAOpenGLLayer::restartTimers() {
    std::lock_guard lock(seekMutex);
    createHoldingArraysWhenAbsent();
    startPacketThread();
    startPixelThread();
    startSampleThread();
}

void MyCAOpenGLLayer::addPacketOnThreadOnlyOne(EngineWorker& worker) {
    worker.runLoop([this, &worker] { return packetThreadPass(worker); });
}

WorkerPass MyCAOpenGLLayer::packetThreadPass(EngineWorker& worker) {
    if (rate_.load() == 0.0) return WorkerPass::Idle;  // nothing is read while paused
    const std::int32_t audioPackets = audioPacketQueue.count();
    if (audioPackets >= kAudioPacketLimit) return WorkerPass::Idle;
    const std::int32_t videoPackets = videoPacketQueue.count();
    if (videoPackets >= kVideoPacketLimit && audioPackets >= kAudioPacketsBesideFullVideo) return WorkerPass::Idle;
    if (videoPackets >= kVideoPacketHardLimit) return WorkerPass::Idle;
    const FormatContextRef container = pFormatCtx;
    if (!container) return WorkerPass::Idle;
    const SharedPacket packet = makeSharedPacket();
    int result = 0;
    if (!worker.unleased([&] { result = av_read_frame(container.get(), packet.get()); }))
        return WorkerPass::Idle;  // given up: touch nothing more
    if (result < 0) {
        // End of file, or the end of what a cut-short file holds: read again
        // when woken (a seek makes the container readable again).
        noteContainerExhausted();
        return WorkerPass::Idle;
    }
    routePacket(packet.get());
    return WorkerPass::Again;
}

// Packets of streams that are not played are dropped with the packet.
void MyCAOpenGLLayer::routePacket(AVPacket* packet) {
    noteReadTime(*packet);
    if (packet->stream_index == videoStreamIdx) addVideoPacket(packet);
    else if (packet->stream_index == audioStreamIdx) addAudioPacket(packet);
}

void MyCAOpenGLLayer::noteContainerExhausted() {
    if (isContainerExhausted.exchange(true)) return;
    pixelWakeUp->notify();
    sampleWakeUp->notify();
}

bool MyCAOpenGLLayer::hasPlayedEverything() const {
    const bool picturesLeft = !bitmapDataQueue.isEmpty() || !pixelBufferQueue.isEmpty();
    return isContainerExhausted.load() && videoPacketQueue.isEmpty() && audioPacketQueue.isEmpty() &&
           sampleDataQueue[0].isEmpty() && !picturesLeft && !isRunningOutputUnit();
}

void MyCAOpenGLLayer::noteReadTime(const AVPacket& packet) {
    if (isDurationKnown_ || packet.stream_index < 0 || packet.stream_index >= static_cast<int>(pFormatCtx->nb_streams))
        return;
    const std::int64_t ticks = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (ticks == AV_NOPTS_VALUE) return;
    const double endSec = static_cast<double>(ticks + std::max<std::int64_t>(packet.duration, 0)) *
                          av_q2d(pFormatCtx->streams[packet.stream_index]->time_base);
    if (std::isfinite(endSec) && endSec > largestReadSec_.load()) largestReadSec_.store(endSec);
}

double MyCAOpenGLLayer::fileDurationSec() const {
    if (isDurationKnown_) return fileDurationSec_;
    return std::max(0.0, largestReadSec_.load() - durationOriginSec_);
}

std::int64_t MyCAOpenGLLayer::unitsLeftBeforeEnd(double unitsPerSec, double fromUnits) {
    if (!isDurationKnown_) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>((fileDurationSec_ + startTimeSec()) * unitsPerSec) - static_cast<std::int64_t>(fromUnits);
}
