#include "engine/ffmpeg_handles.h"

#include <atomic>
#include <sys/stat.h>

namespace {

// Owns a container together with the flag its interrupt callback reads.
struct FormatHolder {
    AVFormatContext* context = nullptr;
    std::atomic<bool> interruptRequested{false};
    ~FormatHolder() { avformat_close_input(&context); }
};

int interruptCallback(void* opaque) {
    return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

// A named pipe or a socket under a movie's name: opening it for reading waits
// for a writer that may never come, and the playlist's duration probe runs on
// the main thread.
bool isPipeOrSocket(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

}  // namespace

FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }

SharedFrame makeSharedFrame() { return SharedFrame(av_frame_alloc(), AvFrameFree()); }

SharedPacket makeSharedPacket() { return SharedPacket(av_packet_alloc(), AvPacketFree()); }

FormatContextRef openFormatContext(const QString& path, int* error) {
    const QByteArray localPath = path.toUtf8();
    if (isPipeOrSocket(localPath)) {
        *error = AVERROR(EINVAL);
        return nullptr;
    }
    auto holder = std::make_shared<FormatHolder>();
    holder->context = avformat_alloc_context();
    if (!holder->context) {
        *error = AVERROR(ENOMEM);
        return nullptr;
    }
    holder->context->interrupt_callback.callback = interruptCallback;
    holder->context->interrupt_callback.opaque = &holder->interruptRequested;
    // avformat_open_input frees the context and nulls the pointer on failure.
    *error = avformat_open_input(&holder->context, localPath.constData(), nullptr, nullptr);
    if (*error < 0) return nullptr;
    return FormatContextRef(holder, holder->context);
}

void requestReadInterrupt(const FormatContextRef& context, bool interrupt) {
    if (!context) return;
    static_cast<std::atomic<bool>*>(context->interrupt_callback.opaque)->store(interrupt);
}

CodecContextRef makeCodecContext(const AVCodec* codec, const AVCodecParameters* parameters) {
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    CodecContextRef owned(context, [](AVCodecContext* c) { avcodec_free_context(&c); });
    if (avcodec_parameters_to_context(context, parameters) < 0) return nullptr;
    return owned;
}

QString ffmpegErrorText(int code) {
    constexpr std::size_t kErrorTextBytes = 64;  // the buffer FFmpeg's text is cut to
    char text[kErrorTextBytes] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}
