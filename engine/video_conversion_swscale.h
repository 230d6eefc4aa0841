// Pictures of the "other" pixel format mode (NV12, 4:2:2, RGB, palettes, ...)
// do not have three planes laid out like 8-bit 4:2:0, which the mode-0
// conversion reads; they are first brought to YUV420P with libswscale so that
// they draw correctly. The scaler and the target picture are kept between
// pictures and rebuilt only when the source size or format changes.
//
// Thread: one instance per pixel thread (not shared).
#pragma once

#include "engine/video_conversion.h"

#include <memory>

extern "C" {
#include <libavutil/frame.h>
}

struct SwsContext;

// The planes of a decoded frame as the conversions read them.
PicturePlanes picturePlanesOf(const AVFrame* frame);

class Yuv420pNormalizer {
public:
    Yuv420pNormalizer();
    ~Yuv420pNormalizer();
    Yuv420pNormalizer(const Yuv420pNormalizer&) = delete;
    Yuv420pNormalizer& operator=(const Yuv420pNormalizer&) = delete;

    // The frame's planes, converted to YUV420P first when its format is not
    // YUV420P (or YUVJ420P). Valid until the next call; false when the
    // scaler cannot handle the frame.
    bool planesAsYuv420p(const AVFrame* frame, PicturePlanes& planes);

private:
    bool prepare(const AVFrame* frame);

    struct SwsFree {
        void operator()(SwsContext* context) const;
    };
    struct FrameFree {
        void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    };
    std::unique_ptr<SwsContext, SwsFree> scaler_;
    std::unique_ptr<AVFrame, FrameFree> target_;
    int sourceFormat_ = -1;
};
