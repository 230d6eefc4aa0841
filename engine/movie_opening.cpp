// Opening a movie: probing the container, choosing the streams, opening the
// decoders and describing the file in the tracks dictionary.
#include "engine/ffmpeg_names.h"
#include "engine/my_caopengl_layer.h"
#include "engine/track_description.h"
#include "platform/alerts.h"
#include "platform/localized.h"

namespace {

// Frame threads keep up with 4K; the one-frame display allows for their delay.
// ThreadSanitizer cannot see how they hand pictures over (atomics inside an
// uninstrumented library) and would report every picture, so under it the
// decoder runs slice threads only, whose hand-overs it sees.
#if defined(__SANITIZE_THREAD__)
constexpr int kVideoThreadTypes = FF_THREAD_SLICE;
#else
constexpr int kVideoThreadTypes = FF_THREAD_FRAME | FF_THREAD_SLICE;
#endif

QString withErrorText(const char* code, int error) {
    return QStringLiteral("%1: %2.").arg(QLatin1String(code), ffmpegErrorText(error));
}

bool hasFourBytesPerSample(AVSampleFormat format) {
    return format == AV_SAMPLE_FMT_S32 || format == AV_SAMPLE_FMT_FLT || format == AV_SAMPLE_FMT_S32P ||
           format == AV_SAMPLE_FMT_FLTP;
}

}  // namespace

QString MyCAOpenGLLayer::openMovieFile(const QString& path) {
    cleanBeforeOpenFile();
    const QString failure = openStreamsAndDecoders(path);
    if (!failure.isEmpty()) return failure;
    decideHardwareDecoding(path);
    describeTracks();
    fileDurationSec_ = storedDurationSec(*pFormatCtx);
    isDurationKnown_ = fileDurationSec_ > 0.0;
    const AVStream* video = pFormatCtx->streams[videoStreamIdx];
    if (video->start_time != AV_NOPTS_VALUE) videoStartSec_ = static_cast<double>(video->start_time) * av_q2d(video->time_base);
    durationOriginSec_ = startTimeSec();
    audioBytesPerChannel = aCodecCtx && hasFourBytesPerSample(aCodecCtx->sample_fmt) ? 4 : 2;
    return QStringLiteral("+1000");
}

// Steps up to the opened decoders; the failure's result, or empty.
QString MyCAOpenGLLayer::openStreamsAndDecoders(const QString& path) {
    int error = 0;
    pFormatCtx = openFormatContext(path, &error);
    if (!pFormatCtx) return withErrorText("-2000", error);
    const QString tooLarge = refusalOfStatedPictureSize();
    if (!tooLarge.isEmpty()) return tooLarge;
    error = avformat_find_stream_info(pFormatCtx.get(), nullptr);
    if (error < 0) return withErrorText("-2001", error);
    chooseStreams();
    if (videoStreamIdx < 0) return QStringLiteral("-2002");
    isUglyKeyframe_ = isUglyKeyframeIndex(indexEntryDistances(*pFormatCtx->streams[videoStreamIdx]));
    return openDecoders();
}

void MyCAOpenGLLayer::chooseStreams() {
    for (unsigned i = 0; i < pFormatCtx->nb_streams; ++i) {
        const AVMediaType type = pFormatCtx->streams[i]->codecpar->codec_type;
        const int index = static_cast<int>(i);
        if (type == AVMEDIA_TYPE_VIDEO && videoStreamIdx < 0) videoStreamIdx = index;
        if (type == AVMEDIA_TYPE_AUDIO) audioStreamIndexes.push_back(index);
    }
    if (!audioStreamIndexes.empty()) audioStreamIdx = audioStreamIndexes.front();
}

QString MyCAOpenGLLayer::openDecoders() {
    const AVStream* video = pFormatCtx->streams[videoStreamIdx];
    vCodec = avcodec_find_decoder(video->codecpar->codec_id);
    if (!vCodec) return QStringLiteral("-2004");

    vCodecCtx = makeCodecContext(vCodec, video->codecpar);
    if (!vCodecCtx) return withErrorText("-2006", AVERROR(ENOMEM));
    vCodecCtx->pkt_timebase = video->time_base;
    const QString tooLarge = fitPicturesIntoBudget();
    if (!tooLarge.isEmpty()) return tooLarge;
    vCodecCtx->thread_type = kVideoThreadTypes;
    const int error = avcodec_open2(vCodecCtx.get(), vCodec, nullptr);
    if (error < 0) return withErrorText("-2006", error);
    // A video without sound plays on the clock of a silent output.
    return audioStreamIdx < 0 ? QString() : openFirstAudioDecoder();
}

QString MyCAOpenGLLayer::openFirstAudioDecoder() {
    const AVStream* audio = pFormatCtx->streams[audioStreamIdx];
    aCodec = avcodec_find_decoder(audio->codecpar->codec_id);
    if (!aCodec) return QStringLiteral("-2005");
    aCodecCtx = makeCodecContext(aCodec, audio->codecpar);
    if (!aCodecCtx) return withErrorText("-2007", AVERROR(ENOMEM));
    aCodecCtx->pkt_timebase = audio->time_base;
    const int error = avcodec_open2(aCodecCtx.get(), aCodec, nullptr);
    if (error < 0) return withErrorText("-2007", error);

    const int channels = aCodecCtx->ch_layout.nb_channels;
    if (channels < 1) return QStringLiteral("-2008");
    // The per-channel queues and pools hold eight channels; more are refused
    // rather than played wrong.
    if (channels > kMaxAudioChannels)
        return QStringLiteral("-2009: %1 audio channels (at most %2).").arg(channels).arg(kMaxAudioChannels);
    return QString();
}

void MyCAOpenGLLayer::decideHardwareDecoding(const QString& path) {
    const bool qualifies = nameOfCodecID(vCodecCtx->codec_id) == QLatin1String("H264") &&
                           vCodecCtx->pix_fmt == AV_PIX_FMT_YUV420P && isUseH264Acc_;
    if (!qualifies) return;
    isMacSupportH264Acc_.store(tryCreateVDADecoder());
    if (!isMacSupportH264Acc()) cleanVDADecoder();
    else checkPTS(path);
}

void MyCAOpenGLLayer::describeTracks() {
    const QVariantMap video = describeVideoStream(*pFormatCtx->streams[videoStreamIdx], *vCodecCtx);
    pixelFormatMode_.store(pixelFormatModeOf(vCodecCtx->pix_fmt));
    if (pixelFormatMode() == kPixelFormatModeOther)
        warnAboutPixelFormat(video.value(QStringLiteral("pixelformat")).toString());
    QVariantMap audio;
    for (int index : audioStreamIndexes) {
        bool streamIsQuad = false;
        audio.insert(QString::number(index), describeAudioStream(*pFormatCtx->streams[index], &streamIsQuad));
        if (index == audioStreamIdx) isQuad.store(streamIsQuad);  // the track that plays
    }
    tracks_ = {{QStringLiteral("videotrack"), video}, {QStringLiteral("audiotrack"), audio}};
}

// The movie still opens; its pictures are converted as 8-bit 4:2:0 would be.
void MyCAOpenGLLayer::warnAboutPixelFormat(const QString& name) {
    AlertRequest request;
    request.title = localized(QStringLiteral("NOPXFMT"));
    request.text = name;
    request.style = AlertStyle::Warning;
    Alerts::show(request);
}
