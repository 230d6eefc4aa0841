// zembrix-cli bench-decode FILE [--threads N] [--no-convert] [--8bit]: the
// software pixel path as fast as it goes: the video stream is read, decoded
// with the engine's decoder settings (frame threads) and every picture is
// converted into a new bitmap exactly as the pixel thread does (handed to a
// conversion stage, so the decoder is fed while a picture converts), with no
// clock and no queue limits. Prints pictures per second as one JSON line.
#include "engine/ffmpeg_handles.h"
#include "engine/pixel_conversion.h"
#include "engine/track_description.h"
#include "engine/video_conversion_stage.h"
#include "tools/cli_command.h"
#include "tools/cli_numbers.h"

#include <QJsonObject>

#include <chrono>
#include <optional>

namespace {

// The most decoder threads asked for; FFmpeg itself refuses more than a few dozen.
constexpr qint64 kMostThreads = 64;

struct BenchOptions {
    QString path;
    int threads = 0;       // 0: FFmpeg picks, as the engine lets it
    bool convert = true;   // false: decode only, the yardstick for the conversion's cost
    bool is10bitMode = true;
};

bool parseOptions(const QStringList& args, BenchOptions* options) {
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--threads") && i + 1 < args.size()) {
            const std::optional<qint64> threads = wholeNumberOption(args[i], args[i + 1], 0, kMostThreads);
            ++i;
            if (!threads) return false;
            options->threads = int(*threads);
        } else if (args[i] == QLatin1String("--no-convert")) {
            options->convert = false;
        } else if (args[i] == QLatin1String("--8bit")) {
            options->is10bitMode = false;
        } else if (!args[i].startsWith(QLatin1String("--")) && options->path.isEmpty()) {
            options->path = args[i];
        } else {
            return false;
        }
    }
    return !options->path.isEmpty();
}

struct Decoder {
    FormatContextRef format;
    CodecContextRef codec;
    int stream = -1;
};

bool openDecoder(const BenchOptions& options, Decoder* decoder) {
    int error = 0;
    decoder->format = openFormatContext(options.path, &error);
    if (!decoder->format || avformat_find_stream_info(decoder->format.get(), nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    decoder->stream = av_find_best_stream(decoder->format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (decoder->stream < 0 || !codec) return false;
    const AVStream* stream = decoder->format->streams[decoder->stream];
    decoder->codec = makeCodecContext(codec, stream->codecpar);
    if (!decoder->codec) return false;
    decoder->codec->pkt_timebase = stream->time_base;
    decoder->codec->thread_count = options.threads;  // the engine's settings: frame and slice threads
    decoder->codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    return avcodec_open2(decoder->codec.get(), codec, nullptr) >= 0;
}

int runBenchDecode(const QStringList& args) {
    BenchOptions options;
    if (!parseOptions(args, &options)) {
        printError(QStringLiteral("usage: zembrix-cli bench-decode FILE [--threads N] [--no-convert] [--8bit]"));
        return kCliUsage;
    }
    Decoder decoder;
    if (!openDecoder(options, &decoder)) {
        printError(QStringLiteral("cannot decode the video of %1").arg(options.path));
        return kCliFailure;
    }
    const PictureConversion conversion = pictureConversionFor(pixelFormatModeOf(decoder.codec->pix_fmt), options.is10bitMode);
    VideoConversionStage stage;
    SharedPacket packet = makeSharedPacket();
    FramePtr frame = makeFrame();
    std::int64_t pictures = 0;
    std::int64_t bitmapBytesWritten = 0;
    std::deque<VideoConversionStage::Converted> converted;
    auto takeBitmaps = [&] {
        stage.takeConverted(converted);
        for (const VideoConversionStage::Converted& picture : converted)
            if (picture.bitmap) bitmapBytesWritten += static_cast<std::int64_t>(picture.bitmap->size());
        converted.clear();
    };
    auto receiveAll = [&] {
        while (avcodec_receive_frame(decoder.codec.get(), frame.get()) >= 0) {
            ++pictures;
            if (options.convert) stage.submit(frame.get(), conversion, 0.0);
            av_frame_unref(frame.get());
        }
        takeBitmaps();
    };
    const auto started = std::chrono::steady_clock::now();
    while (av_read_frame(decoder.format.get(), packet.get()) >= 0) {
        if (packet->stream_index == decoder.stream) {
            avcodec_send_packet(decoder.codec.get(), packet.get());
            receiveAll();
        }
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.codec.get(), nullptr);
    receiveAll();
    stage.waitUntilConverted();
    takeBitmaps();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    printJsonLine({{QStringLiteral("file"), options.path},
                   {QStringLiteral("pictures"), double(pictures)},
                   {QStringLiteral("seconds"), seconds},
                   {QStringLiteral("picturesPerSecond"), seconds > 0.0 ? pictures / seconds : 0.0},
                   {QStringLiteral("converted"), options.convert},
                   {QStringLiteral("bitmapBytes"), double(bitmapBytesWritten)},
                   {QStringLiteral("threads"), decoder.codec->thread_count}});
    return pictures > 0 ? kCliSuccess : kCliFailure;
}

const CliCommandRegistration registration({QStringLiteral("bench-decode"),
                                           QStringLiteral("bench-decode FILE [--threads N] [--no-convert] [--8bit]"),
                                           runBenchDecode});

}  // namespace
