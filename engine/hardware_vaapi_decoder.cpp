// The VA-API back end: FFmpeg's H.264 decoder with VA-API acceleration on the
// first render node of the machine that opens. Pictures are downloaded from
// the GPU surface as NV12, which the presentation converts like any other
// picture. No render node (a machine without a GPU, a container, CI): no
// decoder, and the movie plays on the software path.
#include "engine/hardware_vaapi_decoder.h"

#include "engine/hardware_ffmpeg_decoder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

extern "C" {
#include <libavutil/hwcontext.h>
#include <libavutil/pixdesc.h>
}

namespace {

constexpr int kFirstRenderNode = 128;  // /dev/dri/renderD128 is the first GPU
constexpr int kRenderNodesTried = 8;   // ... and a machine rarely has more than a few
constexpr unsigned kDrmMajor = 226;    // the device number Linux gives DRM nodes

struct BufferUnref {
    void operator()(AVBufferRef* buffer) const { av_buffer_unref(&buffer); }
};
using BufferPtr = std::unique_ptr<AVBufferRef, BufferUnref>;

// Only nodes that pass reach FFmpeg and libva, which log every failure.
BufferPtr openRenderNode() {
    for (const QString& path : vaapiRenderNodeCandidates()) {
        if (!isUsableRenderNode(path)) continue;
        AVBufferRef* device = nullptr;
        if (av_hwdevice_ctx_create(&device, AV_HWDEVICE_TYPE_VAAPI, path.toLocal8Bit().constData(), nullptr, 0) >= 0)
            return BufferPtr(device);
    }
    return nullptr;
}

class VaapiBackEnd final : public DecodingOrderBackEnd {
public:
    explicit VaapiBackEnd(BufferPtr device) : device_(std::move(device)) {}

    bool configure(AVCodecContext& context) override {
        context.hw_device_ctx = av_buffer_ref(device_.get());
        context.get_format = chooseVaapiFormat;
        return context.hw_device_ctx != nullptr;
    }

    Picture picture(const AVFrame& decoded) override {
        if (decoded.format != AV_PIX_FMT_VAAPI) return copyOfPicture(decoded);  // chooseVaapiFormat's fallback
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

QStringList vaapiRenderNodeCandidates() {
    const QString chosen = qEnvironmentVariable("ZEMBRIX_VAAPI_DEVICE");
    if (!chosen.isEmpty()) return {chosen};
    QStringList nodes;
    for (int node = kFirstRenderNode; node < kFirstRenderNode + kRenderNodesTried; ++node)
        nodes << QStringLiteral("/dev/dri/renderD%1").arg(node);
    return nodes;
}

bool isUsableRenderNode(const QString& path) {
    const QByteArray name = path.toLocal8Bit();
    struct stat status {};
    if (name.isEmpty() || stat(name.constData(), &status) != 0) return false;
    return S_ISCHR(status.st_mode) && major(status.st_rdev) == kDrmMajor && access(name.constData(), R_OK | W_OK) == 0;
}

AVPixelFormat chooseVaapiFormat(AVCodecContext*, const AVPixelFormat* formats) {
    for (const AVPixelFormat* format = formats; *format != AV_PIX_FMT_NONE; ++format) {
        if (*format == AV_PIX_FMT_VAAPI) return *format;
    }
    for (const AVPixelFormat* format = formats; *format != AV_PIX_FMT_NONE; ++format) {
        if (!(av_pix_fmt_desc_get(*format)->flags & AV_PIX_FMT_FLAG_HWACCEL)) return *format;
    }
    return AV_PIX_FMT_NONE;
}

std::shared_ptr<HardwareH264Decoder> createVaapiH264Decoder(const HardwareDecoderConfiguration& configuration) {
    BufferPtr device = openRenderNode();
    if (!device) return nullptr;
    return FfmpegDecodingOrderDecoder::create(configuration, std::make_unique<VaapiBackEnd>(std::move(device)));
}
