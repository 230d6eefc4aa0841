// Changing the audio track while the movie keeps its place: the workers stop,
// the old decoder and its queued audio go, the new stream's decoder opens, a
// new output unit is built for its format, and playback seeks back one
// second so that the change is heard from a moment the listener remembers.
#include "engine/my_caopengl_layer.h"

#include "engine/track_description.h"
#include "platform/exception_log.h"
#include "platform/notification_center.h"

#include <algorithm>
#include <mutex>

namespace {
constexpr double kTrackChangeRewindSec = 1.0;  // the new track resumes this much earlier
const char* const kAudioCodecErrorNotification = "MYOpenGLLayerAudioCodecError";
}  // namespace

void MyCAOpenGLLayer::emptySampleQueuesKeepingClock() {
    std::lock_guard lock(sampleDataQueueMutex);
    const int channels = aCodecCtx ? aCodecCtx->ch_layout.nb_channels : 0;
    if (sampleDataQueue[0].isEmpty() || channels < 1 || channels > kMaxAudioChannels) return;
    for (int c = 0; c < (isPlanarAudio() ? channels : 1); ++c) sampleDataQueue[c].removeAll();
}

// Makes streamIndex the current audio stream with an open decoder; on
// failure leaves no decoder open.
bool MyCAOpenGLLayer::openAudioDecoderOfStream(std::int32_t streamIndex) {
    aCodec = nullptr;
    aCodecCtx.reset();
    if (!pFormatCtx || streamIndex < 0 || streamIndex >= static_cast<int>(pFormatCtx->nb_streams)) return false;
    const AVStream* stream = pFormatCtx->streams[streamIndex];
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) return false;
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return false;
    CodecContextRef context = makeCodecContext(codec, stream->codecpar);
    if (!context) return false;
    context->pkt_timebase = stream->time_base;
    const int channels = context->ch_layout.nb_channels;
    if (avcodec_open2(context.get(), codec, nullptr) < 0 || channels < 1 || channels > kMaxAudioChannels)
        return false;
    audioStreamIdx = streamIndex;
    aCodec = codec;
    aCodecCtx = std::move(context);
    audioBytesPerChannel = (aCodecCtx->sample_fmt == AV_SAMPLE_FMT_S32 || aCodecCtx->sample_fmt == AV_SAMPLE_FMT_FLT ||
                            aCodecCtx->sample_fmt == AV_SAMPLE_FMT_S32P || aCodecCtx->sample_fmt == AV_SAMPLE_FMT_FLTP)
                               ? 4
                               : 2;
    return true;
}

void MyCAOpenGLLayer::changeAudioTrack(std::int32_t streamIndex) {
    std::lock_guard changeLock(changeAudioMutex);
    if (!pFormatCtx) return;
    const double rememberedRate = rate();
    setRate(0.0);
    const double cur = currentTimeSec();
    stopAllWorkers();
    emptySampleQueuesKeepingClock();
    const double target = std::max(0.0, cur - kTrackChangeRewindSec);
    freeSamplePools();
    removeAllAudioPackets();
    if (aCodecCtx) avcodec_flush_buffers(aCodecCtx.get());
    sampleConverter.reset();
    const std::int32_t old = audioStreamIdx;
    if (!openAudioDecoderOfStream(streamIndex)) {
        // The old stream is opened again; the listener keeps the track they had.
        openAudioDecoderOfStream(old);
        NotificationCenter::defaultCenter().post(QString::fromLatin1(kAudioCodecErrorNotification), this);
    }
    const float volume = volumeOfOutputUnit();
    disposeOutputUnit();
    countAudioDecodingError = 0;
    isFrameSizeZero = false;
    const bool quadKnown = aCodecCtx && guardBody(QStringLiteral("changeAudioTrack/Quad"), [this] {
        isQuad.store(channelLabelFromDescription(describeChannelLayout(aCodecCtx->ch_layout)).isQuad);
    });
    if (!quadKnown) isQuad.store(false);
    setDefaultOutputAUWithVolume(volume);
    setCurrentTimeSec(target - startTimeSec(), true);
    restartTimers();
    if (rememberedRate == 1.0) setRate(1.0);
}
