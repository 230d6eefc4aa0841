// Putting the hardware decoder's pictures (decoding order) back into display
// order, in its callback. A picture whose place is settled goes to the holding
// pixel buffer queue; the release step hands the oldest settled pictures to
// the pixel buffer queue, timed with the smallest decoding time stamps
// received, once more are held than the stream's reorder depth.
//
// By PTS: pictures are settled in PTS order. By picture type: B pictures wait
// in the holding picture queue and reference pictures on the holding picture
// stack until the next reference picture tells where the group goes
// (frame_reordering.h plans the merge). Without sound time stamps the
// picture order count of the slice header settles pictures wherever it can be
// read, the picture types only where it cannot: x264's default B-pyramid has
// referenced B pictures, which the types take for reference pictures.
//
// Locks: one of the holding locks at a time, never two queue locks at once.
#include "engine/frame_reordering.h"
#include "engine/hardware_h264_decoder.h"
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <mutex>

namespace {

// Microseconds: the base gNextVideoFramePtsSec is rescaled from.
constexpr AVRational kMicrosecondBase{1, 1000000};
constexpr double kMicrosecondsPerSecond = 1000000.0;
// The most pictures an H.264 decoder holds back for display order (its picture buffer).
constexpr int kMaxReorderDepth = 16;

qint64 infoNumber(const QVariantMap& info, const QString& key) { return info.value(key, 0).toLongLong(); }

}  // namespace

void MyCAOpenGLLayer::callbackAddBitmapDataToQueueWithCVImageBufferRef(Picture imageBuffer,
                                                                        const QVariantMap& frameInfo) {
    // A frame that gave no picture is answered all the same, so the pixel
    // thread goes on at once instead of waiting out its bound.
    if (!imageBuffer) {
        answerSubmittedFrame();
        return;
    }
    // Only the one-frame display submits without frame information. Frames of
    // the pixel thread that come back before the seek's picture is drawn are
    // reordered as usual: keeping them in its place would lose them.
    if (isSeekingVideo.load() && frameInfo.isEmpty()) {
        std::lock_guard lock(bitmapDataQueueMutex);
        pixelBufferForTemp = std::move(imageBuffer);
        answerSubmittedFrame();
        return;
    }
    const QString pic = frameInfo.value(kMyPICKey).toString();
    const std::int64_t pts = infoNumber(frameInfo, kMyPTSKey);
    std::int64_t dts = infoNumber(frameInfo, kMyDTSKey);
    if (dts == 0) {
        const auto nextMicroseconds = std::int64_t(gNextVideoFramePtsSec.load() * kMicrosecondsPerSecond);
        dts = pts == AV_NOPTS_VALUE ? av_rescale_q(nextMicroseconds, kMicrosecondBase, hardwareVideoTimeBase) : pts;
    }
    if (flagMessPTS() == kFlagMessPTSSound) {
        properImageBufferAndPTS(std::move(imageBuffer), pts, dts);
    } else if (frameInfo.contains(kMyPOCKey)) {
        const PictureOrder order{infoNumber(frameInfo, kMyPOCKey), frameInfo.value(kMyPOCRunKey).toBool()};
        properImageBufferByPictureOrder(std::move(imageBuffer), dts, order);
    } else {
        properImageBuffer(std::move(imageBuffer), pts, dts, pic);
    }
    answerSubmittedFrame();
}

void MyCAOpenGLLayer::answerSubmittedFrame() {
    countVDA.store(0);
    pixelWakeUp->notify();
}

void MyCAOpenGLLayer::properImageBufferAndPTS(Picture picture, std::int64_t pts, std::int64_t dts) {
    insertHoldingDTS(dts);
    insertHoldingPixelBuffer(std::move(picture), double(pts));
    releaseHoldingPixelBuffers(HoldingRelease::One, dts);
}

// The order count is the display order the encoder chose, which the picture
// types only approximate (a referenced B picture reads as a reference one).
// A new run (an IDR picture) first gives out everything held. A picture that
// comes after a later one was given out shows that the stream reorders deeper
// than it announced: the depth grows, so that the rest of the movie is in order.
void MyCAOpenGLLayer::properImageBufferByPictureOrder(Picture picture, std::int64_t dts, PictureOrder order) {
    insertHoldingDTS(dts);
    if (order.startsRun) {
        releaseHoldingPixelBuffers(HoldingRelease::Everything, dts);
        lastReleasedPictureOrder.reset();
    } else if (lastReleasedPictureOrder && order.count < *lastReleasedPictureOrder) {
        hardwareReorderDepth.store(std::min(hardwareReorderDepth.load() + 1, kMaxReorderDepth));
    }
    insertHoldingPixelBuffer(std::move(picture), double(order.count));
    if (const std::optional<double> released = releaseHoldingPixelBuffers(HoldingRelease::One, dts))
        lastReleasedPictureOrder = std::int64_t(*released);
}

void MyCAOpenGLLayer::properImageBuffer(Picture picture, std::int64_t, std::int64_t dts, const QString& pic) {
    insertHoldingDTS(dts);
    const QChar letter = pictureTypeLetter(pic);
    if (letter == QLatin1Char('B')) {
        std::lock_guard lock(holdingPictureQueueMutex);
        addHoldingPictureQueue(std::move(picture));
        if (holdingFourByteQueue) holdingFourByteQueue->append(pic);
    } else if (letter == QLatin1Char('P')) {
        settleHeldPictures(true);
        std::lock_guard lock(holdingPictureStackMutex);
        addHoldingPictureStack(std::move(picture));
        if (holdingFourByteStack) holdingFourByteStack->append(pic);
    } else {  // "I", "X", "Y": nothing before it waits for later pictures
        settleHeldPictures(false);
        addHoldingPixelBuffer(std::move(picture), 0.0);
    }
    releaseHoldingPixelBuffers(letter == QLatin1Char('B') ? HoldingRelease::One : HoldingRelease::UntilEmpty, dts);
}

// The pictures held in the queue and on the stack go to the holding pixel
// buffer queue; with keepTopReference one reference picture stays on the stack.
void MyCAOpenGLLayer::settleHeldPictures(bool keepTopReference) {
    if (holdingPictureQueue.count() == 0) {
        const std::int32_t keep = keepTopReference ? 1 : 0;
        while (holdingPictureStack.count() > keep) moveStackPicture(false);
    } else if (holdingPictureStack.count() == 0) {
        while (holdingPictureQueue.count() > 0) moveQueuedBPicture();
    } else {
        useAllBQueuePStack();
        removeAllHoldingPictureQueue();
        removeAllHoldingPictureStack();
    }
}

void MyCAOpenGLLayer::useAllBQueuePStack() {
    QStringList queueTexts, stackTexts;
    {
        std::lock_guard lock(holdingPictureQueueMutex);
        if (holdingFourByteQueue) queueTexts = *holdingFourByteQueue;
    }
    {
        std::lock_guard lock(holdingPictureStackMutex);
        if (holdingFourByteStack) stackTexts = *holdingFourByteStack;
    }
    const auto plan =
        useAllBQueuePStackPlan(holdingPictureQueue.count(), holdingPictureStack.count(), queueTexts, stackTexts);
    for (const MergeMove move : plan) {
        if (move == MergeMove::TakeB) moveQueuedBPicture();
        else moveStackPicture(move == MergeMove::TakeTop);
    }
}

void MyCAOpenGLLayer::moveQueuedBPicture() {
    Picture picture;
    {
        std::lock_guard lock(holdingPictureQueueMutex);
        holdingPictureQueue.resetReadCursor();
        if (!getHoldingPictureQueue(picture)) return;
        removeHoldingPictureQueue();
        if (holdingFourByteQueue && !holdingFourByteQueue->isEmpty()) holdingFourByteQueue->removeFirst();
    }
    addHoldingPixelBuffer(std::move(picture), 0.0);
}

void MyCAOpenGLLayer::moveStackPicture(bool fromTop) {
    Picture picture;
    {
        std::lock_guard lock(holdingPictureStackMutex);
        if (!(fromTop ? getHoldingPictureStack(picture) : getReverseHoldingPictureStack(picture))) return;
        if (fromTop) removeHoldingPictureStack();
        else removeReverseHoldingPictureStack();
        if (holdingFourByteStack && !holdingFourByteStack->isEmpty()) {
            if (fromTop) holdingFourByteStack->removeLast();
            else holdingFourByteStack->removeFirst();
        }
    }
    addHoldingPixelBuffer(std::move(picture), 0.0);
}

void MyCAOpenGLLayer::insertHoldingDTS(std::int64_t dts) {
    std::lock_guard lock(holdingBitmapDataQueueMutex);
    if (!holdingDTSMA) return;
    const double value = double(dts);
    holdingDTSMA->insert(std::lower_bound(holdingDTSMA->begin(), holdingDTSMA->end(), value), value);
}

std::optional<double> MyCAOpenGLLayer::releaseHoldingPixelBuffers(HoldingRelease release, std::int64_t dts) {
    const std::int32_t held = holdingPixelBufferQueue.count();
    const bool isDue = held > 1 && held > hardwareReorderDepth.load();
    if (release != HoldingRelease::Everything && !isDue) return std::nullopt;
    const double tick = av_q2d(hardwareVideoTimeBase);
    // Sound time stamps time each picture by its own PTS. The smallest
    // decoding time stamp held would show it as many frames early as the
    // stream's reorder delay (the container's DTS run that far behind).
    const bool byOwnPTS = flagMessPTS() == kFlagMessPTSSound;
    double t = double(dts);
    std::optional<double> lastKey;
    for (bool first = true;; first = false) {
        TimedPicture held;
        {
            std::lock_guard lock(holdingBitmapDataQueueMutex);
            holdingPixelBufferQueue.resetReadCursor();
            if (!holdingPixelBufferQueue.get(held)) return lastKey;
            removeHoldingPixelBuffer();
            if (holdingDTSMA && !holdingDTSMA->empty()) {
                t = holdingDTSMA->front();
                holdingDTSMA->erase(holdingDTSMA->begin());
            }
        }
        const bool hasOwnPTS = byOwnPTS && held.pts != double(AV_NOPTS_VALUE);
        const double seconds = (hasOwnPTS ? held.pts : t) * tick;
        if (first) gNextVideoFramePtsSec.store(seconds + tick);
        lastKey = held.pts;
        addPixelBuffer(std::move(held.picture), seconds);
        if (release == HoldingRelease::One) return lastKey;
    }
}

// The end of the stream: what waits for later pictures is settled and given out.
void MyCAOpenGLLayer::releaseEverythingHeld() {
    settleHeldPictures(false);
    std::int64_t lastDts = 0;
    {
        std::lock_guard lock(holdingBitmapDataQueueMutex);
        if (holdingDTSMA && !holdingDTSMA->empty()) lastDts = std::int64_t(holdingDTSMA->back());
    }
    releaseHoldingPixelBuffers(HoldingRelease::Everything, lastDts);
}
