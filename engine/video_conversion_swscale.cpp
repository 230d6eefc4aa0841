/*
 * Supplies the three planes of a frame to the conversions. YUV420P and YUVJ420P frames pass
 * through by pointer, without a copy; other formats are converted at unchanged size into target_,
 * whose planes are returned instead. prepare must succeed before sws_scale runs, as it keeps the
 * scaler and the target matched to the incoming frame.
 */
#include "engine/video_conversion_swscale.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace {
constexpr int kPlaneAlignment = 32;  // row alignment of the scaler's target planes
}

// Copies pointers only, so the result is usable no longer than the frame keeps its buffers.
PicturePlanes picturePlanesOf(const AVFrame* frame) {
    PicturePlanes planes;
    for (int i = 0; i < 3; ++i) {
        planes.data[i] = frame->data[i];
        planes.lineSize[i] = frame->linesize[i];
    }
    planes.width = frame->width;
    planes.height = frame->height;
    return planes;
}

void Yuv420pNormalizer::SwsFree::operator()(SwsContext* context) const { sws_freeContext(context); }

Yuv420pNormalizer::Yuv420pNormalizer() = default;
Yuv420pNormalizer::~Yuv420pNormalizer() = default;

bool Yuv420pNormalizer::prepare(const AVFrame* frame) {
    if (target_ && scaler_ && sourceFormat_ == frame->format && target_->width == frame->width &&
        target_->height == frame->height)
        return true;
    scaler_.reset(sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                 frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                 nullptr, nullptr));
    target_.reset(av_frame_alloc());
    if (!scaler_ || !target_) return false;
    target_->format = AV_PIX_FMT_YUV420P;
    target_->width = frame->width;
    target_->height = frame->height;
    if (av_frame_get_buffer(target_.get(), kPlaneAlignment) < 0) {
        // The target already carries the new width and height. If it stayed without buffers and
        // the source format had not changed, the next call would take the early return above and
        // scale into null planes.
        target_.reset();
        return false;
    }
    sourceFormat_ = frame->format;
    return true;
}

bool Yuv420pNormalizer::planesAsYuv420p(const AVFrame* frame, PicturePlanes& planes) {
    if (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) {
        planes = picturePlanesOf(frame);
        return true;
    }
    if (frame->width <= 0 || frame->height <= 0 || !prepare(frame)) return false;
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, target_->data, target_->linesize);
    planes = picturePlanesOf(target_.get());
    return true;
}
