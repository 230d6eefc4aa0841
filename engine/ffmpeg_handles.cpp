#include "engine/ffmpeg_handles.h"

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns a container together with the flag its interrupt callback reads, and
// the descriptor of a named pipe it reads from (FFmpeg leaves that open).
struct FormatHolder {
    AVFormatContext* context = nullptr;
    std::atomic<bool> interruptRequested{false};
    int pipeDescriptor = -1;
    ~FormatHolder() {
        avformat_close_input(&context);
        if (pipeDescriptor >= 0) ::close(pipeDescriptor);
    }
};

int interruptCallback(void* opaque) {
    return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

bool isNamedPipe(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// How long a named pipe may take to bring its first bytes.
constexpr int kPipeWriterWaitMs = 1000;

// Opening a named pipe for reading waits for a writer, which may never come
// (a pipe under a movie's name in a folder the playlist probes on the main
// thread). It is opened without waiting instead and given a moment for its
// first bytes, then read as usual: a pipe nobody writes to reads as ended.
// Answers the descriptor, or -1.
int openPipeWithoutWaiting(const QByteArray& path) {
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return -1;
    pollfd firstBytes{descriptor, POLLIN, 0};
    ::poll(&firstBytes, 1, kPipeWriterWaitMs);
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

}  // namespace

FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }

SharedFrame makeSharedFrame() { return SharedFrame(av_frame_alloc(), AvFrameFree()); }

SharedPacket makeSharedPacket() { return SharedPacket(av_packet_alloc(), AvPacketFree()); }

FormatContextRef openFormatContext(const QString& path, int* error) {
    auto holder = std::make_shared<FormatHolder>();
    holder->context = avformat_alloc_context();
    if (!holder->context) {
        *error = AVERROR(ENOMEM);
        return nullptr;
    }
    holder->context->interrupt_callback.callback = interruptCallback;
    holder->context->interrupt_callback.opaque = &holder->interruptRequested;
    QByteArray url = path.toUtf8();
    if (isNamedPipe(url)) {
        holder->pipeDescriptor = openPipeWithoutWaiting(url);
        if (holder->pipeDescriptor >= 0) url = "pipe:" + QByteArray::number(holder->pipeDescriptor);
    }
    // avformat_open_input frees the context and nulls the pointer on failure.
    *error = avformat_open_input(&holder->context, url.constData(), nullptr, nullptr);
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
