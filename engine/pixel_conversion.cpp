/*
 * Picks a conversion from the pixel format mode and the 10-bit setting, and runs decoded frames
 * through it into bitmaps. A frame may first switch the mode to interlaced, then its planes are
 * read directly (10-bit) or through the normalizer (the rest), and the bitmap goes to the display
 * queue or, during a seek, to a single slot beside it.
 */
#include "engine/pixel_conversion.h"

#include "engine/video_conversion_bitmaps.h"

#include "engine/my_caopengl_layer.h"

#include <mutex>

PictureConversion pictureConversionFor(std::int32_t pixelFormatMode, bool is10bitMode) {
    switch (pixelFormatMode) {
    case kPixelFormatMode420_8Interlaced: return PictureConversion::kPacked420Field;
    case kPixelFormatMode420_10:
        return is10bitMode ? PictureConversion::kRgba16From420 : PictureConversion::kPacked420From10;
    case kPixelFormatMode444_10:
        return is10bitMode ? PictureConversion::kRgba16From444 : PictureConversion::kArgb8From444;
    default: return PictureConversion::kPacked420;
    }
}

namespace {

bool readsTenBitPlanes(PictureConversion conversion, int format) {
    switch (conversion) {
    case PictureConversion::kPacked420From10:
    case PictureConversion::kRgba16From420: return format == AV_PIX_FMT_YUV420P10LE;
    case PictureConversion::kRgba16From444:
    case PictureConversion::kArgb8From444: return format == AV_PIX_FMT_YUV444P10LE;
    default: return false;
    }
}

// Decides which way the planes are obtained: a new conversion from 8-bit planes must be listed
// here, or its frames are refused as not ten-bit.
bool isTenBit(PictureConversion conversion) {
    return conversion != PictureConversion::kPacked420 && conversion != PictureConversion::kPacked420Field;
}

}  // namespace

SharedBytes convertFrameToBitmap(const AVFrame* frame, PictureConversion conversion, Yuv420pNormalizer& normalizer,
                                 BitmapRecycler* recycler) {
    if (frame->width <= 0 || frame->height <= 0) return nullptr;
    PicturePlanes planes;
    if (isTenBit(conversion)) {
        // A stream that changes format midway keeps its mode; such pictures are skipped.
        if (!readsTenBitPlanes(conversion, frame->format)) return nullptr;
        planes = picturePlanesOf(frame);
    } else if (!normalizer.planesAsYuv420p(frame, planes)) {
        return nullptr;
    }
    // Sized from the frame itself, so a stream that changes its picture size midway still gets a
    // bitmap that fits. Refused frames have returned by now and take nothing from the recycler.
    const size_t size = bitmapBytes(conversion, frame->width, frame->height);
    SharedBytes bitmap = recycler ? recycler->bitmapOf(size) : makeBytes(size);
    convertPicture(planes, conversion, frame->top_field_first != 0, bitmap->data());
    return bitmap;
}

PictureConversion MyCAOpenGLLayer::pictureConversionForMode() const {
    return pictureConversionFor(pixelFormatMode(), is10bitMode());
}

PictureConversion MyCAOpenGLLayer::conversionOfDecodedFrame(const AVFrame* frame) {
    // The first interlaced frame switches the mode, and nothing here switches it back: later
    // progressive frames are converted as fields too. Frames must therefore come in decoding
    // order.
    if (pixelFormatMode() == kPixelFormatMode420_8 && frame->interlaced_frame)
        pixelFormatMode_.store(kPixelFormatMode420_8Interlaced);
    return pictureConversionForMode();
}

SharedBytes MyCAOpenGLLayer::bitmapOfDecodedFrame(AVFrame* frame) {
    return convertFrameToBitmap(frame, conversionOfDecodedFrame(frame), yuv420pNormalizer);
}

void MyCAOpenGLLayer::addBitmapDataToQueueWithAVFrame(AVFrame* frame, double ptsSec, double) {
    SharedBytes bitmap = bitmapOfDecodedFrame(frame);
    if (!bitmap) return;
    if (!isSeekingVideo.load()) {
        addBitmapData(std::move(bitmap), ptsSec, frame->width, frame->height);
        return;
    }
    // The seek's picture replaces the one before it, and its size changes under the same lock, so
    // a reader holding the mutex sees bitmap and size together.
    std::lock_guard lock(bitmapDataQueueMutex);
    bitmapDataForTemp = std::move(bitmap);
    frameWidth = static_cast<float>(frame->width);
    frameHeight = static_cast<float>(frame->height);
}
