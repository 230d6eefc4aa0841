// The hardware decoder's set-up for a movie: the decoder configuration record,
// the timestamp probe that chooses how its pictures are reordered, the packets
// in the form the decoder takes, flushing at a seek and the one-frame display
// after it.
#include "engine/avc_configuration.h"
#include "engine/frame_reordering.h"
#include "engine/hardware_h264_decoder.h"
#include "engine/my_caopengl_layer.h"
#include "platform/exception_log.h"

#include <chrono>
#include <mutex>

namespace {

// The one-frame display waits this long for the decoder's picture.
constexpr auto kOneFrameWaitBound = std::chrono::seconds(5);

}  // namespace

// Runs on the decoder's own thread. The context is the layer that tryCreateVDADecoder passed in;
// the status is not looked at, so a failed frame shows here only as a null picture.
void MyCAOpenGLLayer::vdaDecoderOutputCallback(void* context, const QVariantMap& frameInfo, int, std::uint32_t,
                                               Picture imageBuffer) {
    static_cast<MyCAOpenGLLayer*>(context)->callbackAddBitmapDataToQueueWithCVImageBufferRef(std::move(imageBuffer),
                                                                                          frameInfo);
}

bool MyCAOpenGLLayer::tryCreateVDADecoder() {
    bool created = false;
    guardBody(QStringLiteral("tryCreateVDADecoder"), [&] {
        if (!vCodecCtx || !pFormatCtx || videoStreamIdx < 0) return;
        // A negative extradata size is raised to 0 before the cast, which would otherwise turn it
        // into a huge length.
        const auto configuration =
            avcDecoderConfigurationFromExtradata(vCodecCtx->extradata, std::size_t(std::max(vCodecCtx->extradata_size, 0)));
        if (!configuration) return;
        // pictureTypeFromPacketData and sampleDataForDecoder read packets by this value, so it has
        // to match the stream before either is used.
        naluSizeByteInExtraData = configuration->naluSizeByteInExtraData;
        hardwareReorderDepth.store(vCodecCtx->has_b_frames);
        hardwareVideoTimeBase = pFormatCtx->streams[videoStreamIdx]->time_base;
        HardwareDecoderConfiguration settings;
        settings.width = vCodecCtx->width;
        settings.height = vCodecCtx->height;
        settings.avcCData = configuration->record;
        settings.callback = vdaDecoderOutputCallback;
        settings.callbackContext = this;
        pictureOrderCounter = PictureOrderCounter();
        // Streams with such a record usually keep their parameter sets there and not in the
        // packets, so the counter gets them before the first frame.
        pictureOrderCounter.addParameterSets(recordParameterSets(configuration->record));
        decoder = createHardwareH264Decoder(settings);
        created = decoder != nullptr;
    });
    return created;
}

void MyCAOpenGLLayer::checkPTS(const QString& path) {
    guardBody(QStringLiteral("checkPTS"), [&] {
        int error = 0;
        // A second context for the same path, so that reading ahead leaves the position of
        // pFormatCtx alone.
        const FormatContextRef probe = openFormatContext(path, &error);
        if (!probe || avformat_find_stream_info(probe.get(), nullptr) < 0) return;
        int video = -1;
        for (unsigned i = 0; i < probe->nb_streams && video < 0; ++i) {
            if (probe->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) video = int(i);
        }
        if (video < 0) return;
        std::int32_t flag = flagMessPTS();
        const SharedPacket packet = makeSharedPacket();
        // With a flag already decided no packet is read; at the end of the file an undecided value
        // is stored as it is.
        while (!isFlagMessPTSDecided(flag) && av_read_frame(probe.get(), packet.get()) >= 0) {
            if (packet->stream_index == video) {
                const QChar type = pictureTypeLetter(pictureTypeFromPacketData(packet->data, packet->size));
                const bool soundPTS = packet->pts != AV_NOPTS_VALUE && packet->pts != packet->dts;
                flag = nextFlagMessPTS(flag, type, soundPTS);
            }
            // av_read_frame does not release the packet's previous data, so packets of other
            // streams are unreferenced here too.
            av_packet_unref(packet.get());
        }
        flagMessPTS_.store(flag);
    });
}

QString MyCAOpenGLLayer::pictureTypeFromPacketData(const std::uint8_t* data, int size) {
    QString text = QStringLiteral("Y");
    guardBody(QStringLiteral("..T..."), [&] {
        text = pictureTypeText(data, std::size_t(std::max(size, 0)), naluSizeByteInExtraData);
    });
    return text;
}

std::vector<std::uint8_t> MyCAOpenGLLayer::sampleDataForDecoder(const AVPacket& packet) const {
    if (!packet.data || packet.size <= 0) return {};
    // Below the marker the packet passes unchanged as already length-prefixed; from it on, start
    // codes are rewritten as lengths.
    if (naluSizeByteInExtraData < kFirstStartCodeMarker)
        return std::vector<std::uint8_t>(packet.data, packet.data + packet.size);
    return lengthPrefixedSampleFromStartCodes(packet.data, std::size_t(packet.size));
}

// Called with the pixel thread stopped; once the flush returns no callback runs either.
void MyCAOpenGLLayer::flushVDADecoder() {
    // The flush goes first, so the two resets below happen after the last callback for the old
    // position.
    if (decoder) decoder->flush();
    pictureOrderCounter.restart();
    lastReleasedPictureOrder.reset();
}

bool MyCAOpenGLLayer::decodingJustOneVideoFrameForVDADecoder(AVPacket* packet) {
    const std::vector<std::uint8_t> sample = sampleDataForDecoder(*packet);
    if (sample.empty() || !decoder) return false;
    {
        // A picture left from before would satisfy hasPicture at once, so it is dropped before the
        // decoder can answer.
        std::lock_guard lock(bitmapDataQueueMutex);
        pixelBufferForTemp.reset();
    }
    // The frame information is empty, so FfmpegDecodingOrderDecoder marks the picture's times
    // AV_NOPTS_VALUE.
    if (!decoder->decode(sample.data(), sample.size(), {})) return false;
    const auto hasPicture = [this] {
        std::lock_guard lock(bitmapDataQueueMutex);
        return pixelBufferForTemp != nullptr;
    };
    return waitForDecoderAnswer(hasPicture, [] { return false; }, kOneFrameWaitBound);
}
