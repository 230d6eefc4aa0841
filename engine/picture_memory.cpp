// Fitting a movie's pictures into the picture budget at open: the decoder's
// frame threads and the depth of the bitmap queue follow from the size of one
// picture, and pictures that cannot be shown at all are refused with the
// reason (the controller shows it in the open failure's alert).
#include "engine/my_caopengl_layer.h"

#include "engine/picture_memory_budget.h"
#include "engine/pixel_conversion.h"
#include "engine/track_description.h"
#include "engine/video_conversion.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>

namespace {

// FFmpeg's own choice for thread_count 0: one thread per core and one more, at most 16.
constexpr int kAutomaticThreadsAbove = 1;
constexpr int kMostAutomaticThreads = 16;
// Bytes per pixel of 8-bit 4:2:0, assumed while a stream leaves its format unknown.
constexpr double kUnknownFormatBytesPerPixel = 1.5;

PictureFootprint footprintOf(int width, int height, AVPixelFormat format, bool is10bitMode) {
    PictureFootprint footprint;
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int decoded = format == AV_PIX_FMT_NONE ? -1 : av_image_get_buffer_size(format, width, height, 1);
    footprint.decodedBytes = decoded > 0 ? std::size_t(decoded)
                                         : std::size_t(double(width) * double(height) * kUnknownFormatBytesPerPixel);
    const PictureConversion conversion = pictureConversionFor(pixelFormatModeOf(format), is10bitMode);
    footprint.bitmapBytes = bitmapBytes(conversion, width, height);
    return footprint;
}

QString refusalOf(int width, int height, AVPixelFormat format, bool is10bitMode) {
    const PictureFootprint footprint = footprintOf(width, height, format, is10bitMode);
    const QString refusal = pictureSizeRefusal(width, height, footprint, pictureBudgetBytes(physicalMemoryBytes()));
    return refusal.isEmpty() ? refusal : QStringLiteral("-2010: %1.").arg(refusal);
}

}  // namespace

// The stream probe decodes pictures with a thread per core: pictures that
// would be refused anyway are refused before it, by the size the container
// states, so that probing them cannot take gigabytes.
QString MyCAOpenGLLayer::refusalOfStatedPictureSize() const {
    for (unsigned i = 0; i < pFormatCtx->nb_streams; ++i) {
        const AVCodecParameters& stated = *pFormatCtx->streams[i]->codecpar;
        if (stated.codec_type != AVMEDIA_TYPE_VIDEO) continue;
        return refusalOf(stated.width, stated.height, static_cast<AVPixelFormat>(stated.format), is10bitMode());
    }
    return {};
}

QString MyCAOpenGLLayer::fitPicturesIntoBudget() {
    const QString refusal = refusalOf(vCodecCtx->width, vCodecCtx->height, vCodecCtx->pix_fmt, is10bitMode());
    if (!refusal.isEmpty()) return refusal;
    const PictureFootprint footprint = footprintOf(vCodecCtx->width, vCodecCtx->height, vCodecCtx->pix_fmt, is10bitMode());
    const int automaticThreads = std::min(av_cpu_count() + kAutomaticThreadsAbove, kMostAutomaticThreads);
    const PictureLimits limits =
        pictureLimitsWithin(footprint, pictureBudgetBytes(physicalMemoryBytes()), automaticThreads);
    // Frame threads keep up with 4K; the one-frame display allows for their delay.
    vCodecCtx->thread_count = limits.decoderThreads < automaticThreads ? limits.decoderThreads : 0;
    maxQueuedPictures = limits.queuedPictures;
    return {};
}
