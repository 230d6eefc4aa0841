// The VA-API back end: FFmpeg's H.264 decoder with VA-API acceleration on the
// first render node of the machine that opens. Pictures are downloaded from
// the GPU surface as NV12, which the presentation converts like any other
// picture. No render node (a machine without a GPU, a container, CI): no
// decoder, and the movie plays on the software path.
#include "engine/hardware_ffmpeg_decoder.h"

extern "C" {
#include <libavutil/hwcontext.h>
#include <libavutil/pixdesc.h>
}

namespace {

constexpr int kFirstRenderNode = 128;  // /dev/dri/renderD128 is the first GPU
constexpr int kRenderNodesTried = 8;   // ... and a machine rarely has more than a few

struct BufferUnref {
    void operator()(AVBufferRef* buffer) const { av_buffer_unref(&buffer); }
};
using BufferPtr = std::unique_ptr<AVBufferRef, BufferUnref>;

BufferPtr openRenderNode() {
    for (int node = kFirstRenderNode; node < kFirstRenderNode + kRenderNodesTried; ++node) {
        const QByteArray path = QByteArray("/dev/dri/renderD") + QByteArray::number(node);
        AVBufferRef* device = nullptr;
        if (av_hwdevice_ctx_create(&device, AV_HWDEVICE_TYPE_VAAPI, path.constData(), nullptr, 0) >= 0)
            return BufferPtr(device);
    }
    return nullptr;
}

// VA-API when FFmpeg offers it for the stream; else its software format, so
// a profile the GPU does not decode still gives pictures.
AVPixelFormat chooseFormat(AVCodecContext*, const AVPixelFormat* formats) {
    for (const AVPixelFormat* format = formats; *format != AV_PIX_FMT_NONE; ++format) {
        if (*format == AV_PIX_FMT_VAAPI) return *format;
    }
    for (const AVPixelFormat* format = formats; *format != AV_PIX_FMT_NONE; ++format) {
        if (!(av_pix_fmt_desc_get(*format)->flags & AV_PIX_FMT_FLAG_HWACCEL)) return *format;
    }
    return AV_PIX_FMT_NONE;
}

class VaapiBackEnd final : public DecodingOrderBackEnd {
public:
    explicit VaapiBackEnd(BufferPtr device) : device_(std::move(device)) {}

    bool configure(AVCodecContext& context) override {
        context.hw_device_ctx = av_buffer_ref(device_.get());
        context.get_format = chooseFormat;
        return context.hw_device_ctx != nullptr;
    }

    Picture picture(const AVFrame& decoded) override {
        if (decoded.format != AV_PIX_FMT_VAAPI) return copyOfPicture(decoded);  // chooseFormat's fallback
        Picture downloaded = makeSharedFrame();
        // Waits for the GPU to finish the surface, then copies it out as NV12.
        if (av_hwframe_transfer_data(downloaded.get(), &decoded, 0) < 0) return nullptr;
        downloaded->width = decoded.width;
        downloaded->height = decoded.height;
        return downloaded;
    }

private:
    BufferPtr device_;
};

}  // namespace

std::shared_ptr<HardwareH264Decoder> createVaapiH264Decoder(const HardwareDecoderConfiguration& configuration) {
    BufferPtr device = openRenderNode();
    if (!device) return nullptr;
    return FfmpegDecodingOrderDecoder::create(configuration, std::make_unique<VaapiBackEnd>(std::move(device)));
}
