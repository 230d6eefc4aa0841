// Presentation: at every question of the surface the oldest waiting picture
// is compared with the audio clock and shown, kept waiting, or dropped when
// it is more than 0.16 s late; the kept picture is then drawn stretched over
// the surface, so it can be drawn again at any time (resize, pause).
#include "engine/my_caopengl_layer.h"

#include "engine/picture_renderer.h"
#include "engine/pixel_conversion.h"

#include <QOpenGLContext>
#include <mutex>

namespace {

constexpr double kLatenessLimitSec = 0.16;    // later than this behind the clock, a picture is dropped
constexpr float kPackedExposureEV = 0.1f;     // packed 4:2:2 bitmaps and hardware pictures
constexpr float kRgbExposureEV = 0.5f;        // the RGB bitmaps of 10-bit sources

}  // namespace

bool MyCAOpenGLLayer::canDrawInCGLContext(QOpenGLContext* context, const QSize& layerSize, double, double) {
    std::lock_guard draw(drawVideoMutex);
    if (context) retiredContext.reset();  // the context it was made in is current now
    const bool resized = isResized();
    if (resized) {
        if (countAfterChangeScreen() > 0) {
            ciContext.reset();
            setCountAfterChangeScreen(countAfterChangeScreen() - 1);
        }
        layerFrameSize = layerSize;
        if (ciContext) ciContext->setUp(layerFrameSize);
        if (rate_.load() == 0.0) setAsynchronous(false);
    }
    if (context && !ciContext) {
        ciContext = std::make_shared<PictureRenderer>();
        ciContext->setUp(layerFrameSize.isEmpty() ? layerSize : layerFrameSize);
    }
    if (ciContext) {
        std::lock_guard count(sampleCountMutex);
        if (gOutputtedSampleCount == 0) ciContext->clear();
    }
    if (resized) {
        if (countAfterChangeScreen() <= 0) setIsResized(false);
    } else if (!isSeekingVideo.load()) {
        return selectPictureForDrawing();
    }
    isSeekingVideo.store(false);
    std::lock_guard kept(bitmapDataQueueMutex);
    return isMacSupportH264Acc() ? pixelBufferForTemp != nullptr : bitmapDataForTemp != nullptr;
}

// Normal playback, under drawVideoMutex: one look at the oldest picture.
bool MyCAOpenGLLayer::selectPictureForDrawing() {
    const bool hardware = isMacSupportH264Acc();
    TimedPicture picture;
    TimedBitmap bitmap;
    if (hardware ? !getPixelBuffer(picture.picture, picture.pts)
                 : !getBitmapData(bitmap.bytes, bitmap.ptsSec, bitmap.width, bitmap.height))
        return false;
    const double t = hardware ? picture.pts : bitmap.ptsSec;
    const double now = currentTimeSec();
    std::lock_guard queues(bitmapDataQueueMutex);
    if (t > now) {  // not due: read it again next time
        pixelBufferQueue.resetReadCursor();
        bitmapDataQueue.resetReadCursor();
        return false;
    }
    const bool onTime = now - t <= kLatenessLimitSec;
    if (onTime && hardware) {
        pixelBufferForTemp = std::move(picture.picture);
    } else if (onTime) {
        bitmapDataForTemp = std::move(bitmap.bytes);
        frameWidth = static_cast<float>(bitmap.width);
        frameHeight = static_cast<float>(bitmap.height);
    }
    removePixelBuffer();
    removeBitmapData();
    isSkipping_.store(!onTime);
    if (onTime)
        statistics.picturePresented(t, now);
    else
        statistics.pictureDroppedLate();
    return onTime;
}

void MyCAOpenGLLayer::drawInCGLContext(QOpenGLContext* context, const QSize& layerSize, double, double) {
    std::lock_guard draw(drawVideoMutex);
    std::lock_guard kept(bitmapDataQueueMutex);
    const bool hardware = isMacSupportH264Acc();
    if (hardware ? !pixelBufferForTemp : !bitmapDataForTemp) return;
    statistics.pictureDrawn();
    if (!context || !ciContext) return;
    KeptBitmap picture;
    SharedBytes bytes = bitmapDataForTemp;
    PictureConversion conversion = pictureConversionForMode();
    int width = static_cast<int>(frameWidth), height = static_cast<int>(frameHeight);
    if (hardware) {  // a downloaded hardware picture, converted here like an 8-bit one
        conversion = PictureConversion::kPacked420;
        bytes = convertFrameToBitmap(pixelBufferForTemp.get(), conversion, drawNormalizer);
        width = pixelBufferForTemp->width;
        height = pixelBufferForTemp->height;
    }
    // A bitmap made before the 10-bit setting changed has another layout: skip it.
    if (!bytes || bytes->size() < bitmapBytes(conversion, width, height)) return;
    picture.bytes = bytes->data();
    picture.width = width;
    picture.height = height;
    picture.rows = bitmapRows(conversion, height);
    picture.layout = bitmapLayoutOf(conversion);
    ciContext->setUp(layerSize);
    ciContext->draw(picture, picture.layout == BitmapLayout::kPacked422 ? kPackedExposureEV : kRgbExposureEV);
}

void MyCAOpenGLLayer::releaseDrawingContext() {
    std::lock_guard draw(drawVideoMutex);
    if (ciContext) retiredContext = std::move(ciContext);
    statistics.movieOpening();
}

void MyCAOpenGLLayer::surfaceWillLoseContext() {
    std::lock_guard draw(drawVideoMutex);
    ciContext.reset();
    retiredContext.reset();
}
