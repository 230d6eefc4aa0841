// The hardware pixel thread: reads video packets like the software one, hands
// each to the hardware decoder with its frame information and waits for that
// frame's picture before the next, so one frame is in flight at a time. The
// reordering runs in the decoder's callback (hardware_reordering.cpp).
//
// Once the container is exhausted the pictures still held for reordering are
// given out: nothing else would release the last ones of the movie.
#include "engine/avc_configuration.h"
#include "engine/frame_reordering.h"
#include "engine/hardware_h264_decoder.h"
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// A submitted frame's callback is awaited this long.
constexpr auto kCallbackWaitBound = std::chrono::seconds(1);

}  // namespace

void MyCAOpenGLLayer::addBitmapDataToQueueUsingVDADecoderOnThreadOnlyOne(EngineWorker& worker) {
    worker.runLoop([this, &worker] { return hardwarePixelPass(worker); });
}

WorkerPass MyCAOpenGLLayer::hardwarePixelPass(EngineWorker& worker) {
    if (rate_.load() == 0.0 || !vCodecCtx || !decoder) return WorkerPass::Idle;
    const double fps = videoFrameRate();
    const double now = currentTimeSec();
    const std::int64_t framesLeft = unitsLeftBeforeEnd(fps, std::trunc(now * fps));
    // sized by the picture budget at open
    const int wanted = static_cast<int>(std::min<std::int64_t>(framesLeft, maxQueuedPictures));
    if (wanted <= 0 || pixelBufferQueue.count() >= wanted) return WorkerPass::Idle;
    SharedPacket packet;
    if (!getVideoPacket(packet)) return releaseHeldPicturesAtEnd(worker);
    videoStarvedSince.reset();
    if (isLatePacketToDrop(*packet)) {
        nextPictureOrder(*packet);  // the count of the pictures after it depends on it
        removeVideoPacket();
        return WorkerPass::Again;
    }
    const QVariantMap frameInfo = frameInformation(*packet);
    const std::vector<std::uint8_t> sample = sampleDataForDecoder(*packet);
    removeVideoPacket();
    if (sample.empty()) return WorkerPass::Again;
    return submitFrameAndWait(worker, sample, frameInfo) ? WorkerPass::Again : WorkerPass::Idle;
}

// Without sound time stamps the picture's order count goes with it, read in
// decoding order here, where every frame passes once.
QVariantMap MyCAOpenGLLayer::frameInformation(const AVPacket& packet) {
    const QString pic = flagMessPTS() == kFlagMessPTSUnusable ? pictureTypeFromPacketData(packet.data, packet.size)
                                                              : QStringLiteral("X");
    QVariantMap frameInfo{{kMyPICKey, pic},
                          {kMyPTSKey, qint64(packet.pts)},
                          {kMyDTSKey, qint64(packet.dts == AV_NOPTS_VALUE ? 0 : packet.dts)}};
    if (const std::optional<PictureOrder> order = nextPictureOrder(packet)) {
        frameInfo.insert(kMyPOCKey, qint64(order->count));
        frameInfo.insert(kMyPOCRunKey, order->startsRun);
    }
    return frameInfo;
}

// Every packet read passes here once, in decoding order, submitted or dropped.
std::optional<PictureOrder> MyCAOpenGLLayer::nextPictureOrder(const AVPacket& packet) {
    if (flagMessPTS() == kFlagMessPTSSound) return std::nullopt;
    const std::size_t size = std::size_t(std::max(packet.size, 0));
    return pictureOrderCounter.next(packetNalUnits(packet.data, size, naluSizeByteInExtraData));
}

// Answers false when the worker was cancelled while it waited.
bool MyCAOpenGLLayer::submitFrameAndWait(EngineWorker& worker, const std::vector<std::uint8_t>& sample,
                                         const QVariantMap& frameInfo) {
    const std::shared_ptr<HardwareH264Decoder> hardware = decoder;
    countVDA.store(1);
    if (!hardware->decode(sample.data(), sample.size(), frameInfo)) {
        countVDA.store(0);  // refused: no callback comes, the packet is gone
        return true;
    }
    isHeldPicturesReleasedAtEnd = false;
    return worker.unleased([this, &worker] {
        waitForDecoderAnswer([this] { return countVDA.load() == 0; }, [&worker] { return worker.isCancelled(); },
                             kCallbackWaitBound);
    });
}

bool MyCAOpenGLLayer::waitForDecoderAnswer(const std::function<bool()>& answered, const std::function<bool()>& stop,
                                           std::chrono::steady_clock::duration bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const WorkerWakeUp::Generation seen = pixelWakeUp->generation();
        if (answered()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (stop() || now >= deadline) return false;
        pixelWakeUp->waitPast(seen, stop, deadline - now);
    }
}

WorkerPass MyCAOpenGLLayer::releaseHeldPicturesAtEnd(EngineWorker& worker) {
    if (isHeldPicturesReleasedAtEnd || !isVideoReadingOver(worker)) return WorkerPass::Idle;
    releaseEverythingHeld();
    isHeldPicturesReleasedAtEnd = true;
    return WorkerPass::Idle;
}
