// The decoder back ends behind the hardware decoder's interface: the test
// decoder answers every frame, in decoding order, with the frame's own
// picture and its information; it flushes and is destroyed cleanly. The
// VA-API back end cannot be created where the machine has no render node.
#include "engine/avc_configuration.h"
#include "engine/hardware_h264_decoder.h"
#include "tests/engine_hardware/picture_fingerprints.h"
#include "tests/test_support.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// One call of the decoder's callback as the tests compare it. A fingerprint of 0 stands for an
// answer that came without a picture.
struct Answer {
    qint64 pts = 0;
    int status = 0;
    std::uint64_t fingerprint = 0;
};

// Collects the decoder's answers in the order they arrive. The configuration holds a raw pointer
// to it, so it must outlive the decoder; the tests declare it first, which makes it the later of
// the two to be destroyed.
struct Answers {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Answer> list;

    // Static because the configuration takes a plain function pointer; the object comes back
    // through the context. The fingerprint is taken here, so no picture has to be kept for the
    // later comparison.
    static void callback(void* context, const QVariantMap& info, int status, std::uint32_t, Picture picture) {
        auto* self = static_cast<Answers*>(context);
        std::lock_guard lock(self->mutex);
        self->list.push_back({info.value(kMyPTSKey).toLongLong(), status, picture ? lumaFingerprint(*picture) : 0});
        self->changed.notify_all();
    }
    // Waits for a total, not for the next answer: one that arrived before the call counts too, so
    // none is missed. Gives false if the total is not reached within ten seconds.
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return list.size() >= count; });
    }
};

// The video packets of a file with the decoder's record, as the engine submits them.
struct Stream {
    HardwareDecoderConfiguration configuration;
    std::vector<std::vector<std::uint8_t>> samples;
    // Runs parallel to samples, in the stream's time base; the packet's value is stored unchanged,
    // even when the container gave none.
    std::vector<qint64> pts;
    std::int64_t frameTicks = 0;
};

// A file that cannot be opened or has no usable decoder record gives a stream without samples,
// which the size checks in the tests catch.
Stream readStream(const QString& path) {
    Stream stream;
    int error = 0;
    const FormatContextRef container = openFormatContext(path, &error);
    if (!container || avformat_find_stream_info(container.get(), nullptr) < 0) return stream;
    const int video = av_find_best_stream(container.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodecParameters* parameters = container->streams[video]->codecpar;
    const auto record = avcDecoderConfigurationFromExtradata(parameters->extradata, std::size_t(parameters->extradata_size));
    if (!record) return stream;
    stream.configuration.width = parameters->width;
    stream.configuration.height = parameters->height;
    stream.configuration.avcCData = record->record;
    // Inverting the frame rate gives the length of one frame: at 25 pictures a second and a time
    // base of 1/12800, 1/25 s becomes 512 ticks.
    stream.frameTicks = av_rescale_q(1, av_inv_q(container->streams[video]->avg_frame_rate), container->streams[video]->time_base);
    const SharedPacket packet = makeSharedPacket();
    while (av_read_frame(container.get(), packet.get()) >= 0) {
        if (packet->stream_index == video) {
            // Start-code packets are rewritten with length prefixes, so both kinds of file reach
            // the decoder in one form; other packets are copied as they are.
            stream.samples.push_back(record->naluSizeByteInExtraData >= kFirstStartCodeMarker
                                         ? lengthPrefixedSampleFromStartCodes(packet->data, std::size_t(packet->size))
                                         : std::vector<std::uint8_t>(packet->data, packet->data + packet->size));
            stream.pts.push_back(packet->pts);
        }
        // The same packet is used for every read, so its data must be released each time. The
        // sample above already has its own copy.
        av_packet_unref(packet.get());
    }
    return stream;
}

// The type text and the DTS are the same for every frame; only the PTS tells which frame an answer
// belongs to.
QVariantMap infoOf(qint64 pts) { return {{kMyPICKey, "X"}, {kMyPTSKey, pts}, {kMyDTSKey, qint64(0)}}; }

TEST(HardwareDecoderTest, TestDecoderAnswersEveryFrameInDecodingOrder) {
    const QString path = test_support::mediaPath("hw_bframes.mp4");
    Stream stream = readStream(path);
    ASSERT_GT(stream.samples.size(), 200u);
    const std::vector<std::uint64_t> displayOrder = displayOrderFingerprints(path);
    Answers answers;
    stream.configuration.callback = &Answers::callback;
    stream.configuration.callbackContext = &answers;
    const auto decoder = createTestH264Decoder(stream.configuration);
    ASSERT_TRUE(decoder);
    for (std::size_t i = 0; i < stream.samples.size(); ++i) {
        ASSERT_TRUE(decoder->decode(stream.samples[i].data(), stream.samples[i].size(), infoOf(stream.pts[i])));
        ASSERT_TRUE(answers.waitFor(i + 1));  // one frame in flight, as the pixel thread submits
    }
    // The list is read without its mutex from here on, which relies on no callback running after
    // destroy.
    decoder->destroy();
    ASSERT_EQ(answers.list.size(), stream.samples.size());
    for (std::size_t i = 0; i < answers.list.size(); ++i) {
        const Answer& answer = answers.list[i];
        // Compared index by index with the submitted stamps, so an answer given in display order
        // would fail here.
        EXPECT_EQ(answer.pts, stream.pts[i]) << i;
        EXPECT_EQ(answer.status, kHardwareDecodeOK) << i;
        // The picture is this frame's own: the one FFmpeg shows at its display position.
        const auto position = std::size_t(stream.pts[i] / stream.frameTicks);
        // With 512 ticks a frame, a PTS of 1536 gives position 3. The check has to end the test
        // before the position is used as an index.
        ASSERT_LT(position, displayOrder.size());
        EXPECT_EQ(answer.fingerprint, displayOrder[position]) << i;
    }
}

TEST(HardwareDecoderTest, StartCodeStreamDecodesThroughItsRecord) {
    const QString path = test_support::mediaPath("hw_bframes_no_pts.avi");
    Stream stream = readStream(path);
    ASSERT_GT(stream.samples.size(), 10u);
    Answers answers;
    stream.configuration.callback = &Answers::callback;
    stream.configuration.callbackContext = &answers;
    const auto decoder = createTestH264Decoder(stream.configuration);
    ASSERT_TRUE(decoder);
    for (std::size_t i = 0; i < 10; ++i) {
        // The frame's index serves as its PTS, so the test needs no time stamps from the file.
        ASSERT_TRUE(decoder->decode(stream.samples[i].data(), stream.samples[i].size(), infoOf(qint64(i))));
        ASSERT_TRUE(answers.waitFor(i + 1));
        EXPECT_EQ(answers.list[i].status, kHardwareDecodeOK) << i;
    }
}

TEST(HardwareDecoderTest, FlushDropsPendingFramesAndDestroyEndsTheCallbacks) {
    Stream stream = readStream(test_support::mediaPath("hw_bframes.mp4"));
    Answers answers;
    stream.configuration.callback = &Answers::callback;
    stream.configuration.callbackContext = &answers;
    const auto decoder = createTestH264Decoder(stream.configuration);
    ASSERT_TRUE(decoder);
    // Submitted without waiting, so that frames can still be pending when the flush comes; how
    // many were answered by then depends on timing.
    for (std::size_t i = 0; i < 50; ++i) decoder->decode(stream.samples[i].data(), stream.samples[i].size(), infoOf(0));
    decoder->flush();
    std::size_t afterFlush = 0;
    {
        std::lock_guard lock(answers.mutex);
        afterFlush = answers.list.size();
    }
    // The key frame decodes again after the flush.
    ASSERT_TRUE(decoder->decode(stream.samples[0].data(), stream.samples[0].size(), infoOf(0)));
    // One answer more than were counted after the flush: that of the key frame just submitted, as
    // long as the flush left nothing pending.
    ASSERT_TRUE(answers.waitFor(afterFlush + 1));
    EXPECT_EQ(answers.list.back().status, kHardwareDecodeOK);
    decoder->destroy();
    const std::size_t afterDestroy = answers.list.size();
    // A destroyed decoder must refuse the frame by its return value and must not report it through
    // the callback either.
    EXPECT_FALSE(decoder->decode(stream.samples[0].data(), stream.samples[0].size(), infoOf(0)));
    EXPECT_EQ(answers.list.size(), afterDestroy);
}

// Size and callback are set and only the record is left empty, so the refusal comes from the
// record.
TEST(HardwareDecoderTest, TestDecoderRefusesAnUnusableRecord) {
    HardwareDecoderConfiguration configuration;
    configuration.width = 640;
    configuration.height = 360;
    configuration.callback = &Answers::callback;
    EXPECT_FALSE(createTestH264Decoder(configuration));
}

TEST(HardwareDecoderTest, VaapiNeedsARenderNode) {
    if (QFileInfo::exists(QStringLiteral("/dev/dri/renderD128"))) GTEST_SKIP() << "this machine has a render node";
    // A real stream's configuration is used, so that the refusal is not owed to an empty record.
    Stream stream = readStream(test_support::mediaPath("hw_bframes.mp4"));
    Answers answers;
    stream.configuration.callback = &Answers::callback;
    stream.configuration.callbackContext = &answers;
    EXPECT_FALSE(createVaapiH264Decoder(stream.configuration));
}

}  // namespace
