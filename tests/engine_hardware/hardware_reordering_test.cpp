// The engine's two reorderings and its output callback, fed pictures whose
// PTS is their identity, as the hardware decoder would in decoding order.
#include "engine/avc_configuration.h"
#include "engine/frame_reordering.h"
#include "engine/hardware_h264_decoder.h"
#include "engine/hardware_picture_order.h"
#include "tests/engine_hardware/hardware_test_peer.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

class HardwareReorderingTest : public testing::Test {
protected:
    void SetUp() override {
        peer.createHoldingArraysWhenAbsent();
        peer.setVideoTimeBase({1, 1});  // times in seconds equal the stamps
    }
    MyCAOpenGLLayer engine;
    HardwareTestPeer peer{engine};
};

TEST_F(HardwareReorderingTest, ByPTSWithDepthOne) {
    peer.setFlagMessPTS(kFlagMessPTSSound);
    peer.setReorderDepth(1);
    // Decoding order 0, 3, 1, 2 (DTS 0 to 3), then 4.
    peer.properImageBufferAndPTS(testPicture(0), 0, 0);
    EXPECT_TRUE(peer.takeReleased().empty());
    peer.properImageBufferAndPTS(testPicture(3), 3, 1);
    EXPECT_EQ(peer.takeReleased(), (std::vector<ReleasedPicture>{{0, 0.0}}));
    EXPECT_DOUBLE_EQ(peer.nextVideoFramePtsSec(), 1.0);
    peer.properImageBufferAndPTS(testPicture(1), 1, 2);
    EXPECT_EQ(peer.takeReleased(), (std::vector<ReleasedPicture>{{1, 1.0}}));
    peer.properImageBufferAndPTS(testPicture(2), 2, 3);
    EXPECT_EQ(peer.takeReleased(), (std::vector<ReleasedPicture>{{2, 2.0}}));
    peer.properImageBufferAndPTS(testPicture(4), 4, 4);
    EXPECT_EQ(peer.takeReleased(), (std::vector<ReleasedPicture>{{3, 3.0}}));
}

// The container's DTS run behind the PTS by the reorder delay: the pictures
// keep their own PTS as display times, not the smaller DTS.
TEST_F(HardwareReorderingTest, ByPTSTimesPicturesByTheirOwnPTS) {
    peer.setFlagMessPTS(kFlagMessPTSSound);
    peer.setReorderDepth(1);
    peer.properImageBufferAndPTS(testPicture(2), 2, -1);
    peer.properImageBufferAndPTS(testPicture(4), 4, 0);
    peer.properImageBufferAndPTS(testPicture(3), 3, 1);
    EXPECT_EQ(peer.takeReleased(), (std::vector<ReleasedPicture>{{2, 2.0}, {3, 3.0}}));
}

void callback(HardwareTestPeer& peer, Picture picture, const QVariantMap& info) {
    peer.callbackAddBitmapDataToQueueWithCVImageBufferRef(std::move(picture), info);
}

// Decoding order I0 P3 B1 B2 P6, DTS 0 to 4 in arrival order.
std::vector<ReleasedPicture> pictureTypeRun(HardwareTestPeer& peer, const QString& b2) {
    peer.setFlagMessPTS(kFlagMessPTSUnusable);
    peer.setReorderDepth(2);
    peer.properImageBuffer(testPicture(0), 0, 0, QStringLiteral("I 65 88 84 00"));
    peer.properImageBuffer(testPicture(3), 0, 1, QStringLiteral("P 41 9A 24 D8"));
    peer.properImageBuffer(testPicture(1), 0, 2, QStringLiteral("B 01 9E 42 F2"));
    peer.properImageBuffer(testPicture(2), 0, 3, b2);
    EXPECT_TRUE(peer.takeReleased().empty());  // I0 held, P3 on the stack, B1 and B2 queued
    peer.properImageBuffer(testPicture(6), 0, 4, QStringLiteral("P 41 9A 48 78"));
    return peer.takeReleased();
}

TEST_F(HardwareReorderingTest, ByPictureTypeMergesTheBGroup) {
    EXPECT_EQ(pictureTypeRun(peer, QStringLiteral("B 01 9E 43 F4")),
              (std::vector<ReleasedPicture>{{0, 0.0}, {1, 1.0}, {2, 2.0}, {3, 3.0}}));
}

TEST_F(HardwareReorderingTest, ByPictureTypeSetsADisagreeingLastBAfterTheReference) {
    EXPECT_EQ(pictureTypeRun(peer, QStringLiteral("B 01 AE 43 F4")),
              (std::vector<ReleasedPicture>{{0, 0.0}, {1, 1.0}, {3, 2.0}, {2, 3.0}}));
}

// x264's B-pyramid in decoding order I0 P4 B2 b1 b3 P8 B6 b5 b7, then IDR 9
// (a new run, counts from 0): picture order counts twice the display index.
TEST_F(HardwareReorderingTest, ByPictureOrderSettlesAReferencedBPyramid) {
    peer.setReorderDepth(2);
    const std::vector<std::pair<std::int64_t, bool>> decodingOrder{{0, true},  {4, false}, {2, false}, {1, false},
                                                                   {3, false}, {8, false}, {6, false}, {5, false},
                                                                   {7, false}, {9, true}};
    std::vector<ReleasedPicture> released;
    for (std::size_t dts = 0; dts < decodingOrder.size(); ++dts) {
        const auto [display, startsRun] = decodingOrder[dts];
        const std::int64_t count = startsRun && display > 0 ? 0 : 2 * display;
        peer.properImageBufferByPictureOrder(testPicture(display), std::int64_t(dts), {count, startsRun});
        for (const ReleasedPicture& r : peer.takeReleased()) released.push_back(r);
    }
    // The IDR gave out the whole run before it; it waits for the next pictures.
    std::vector<ReleasedPicture> expected;
    for (int i = 0; i < 9; ++i) expected.push_back({i, double(i)});
    EXPECT_EQ(released, expected);
    EXPECT_EQ(peer.heldPictures(), 1);
}

// A stream that reorders deeper than announced: the late picture comes out
// where it can, and the depth grows so that the rest is in order.
TEST_F(HardwareReorderingTest, ByPictureOrderGrowsATooSmallDepth) {
    peer.setReorderDepth(1);
    std::vector<std::int64_t> shown;
    // A B-pyramid announced with depth 1 (it needs 2).
    for (const std::int64_t display : {0, 4, 2, 1, 3, 8, 6, 5, 7, 9}) {
        peer.properImageBufferByPictureOrder(testPicture(display), display, {display, display == 0});
        for (const ReleasedPicture& r : peer.takeReleased()) shown.push_back(r.pts);
    }
    EXPECT_EQ(peer.reorderDepth(), 2);
    EXPECT_EQ(shown, (std::vector<std::int64_t>{0, 2, 1, 3, 4, 5, 6, 7}));
}

// Without sound time stamps (also when the probe did not decide) a frame
// whose count was read is settled by it; with sound ones the PTS decides and
// the count is not looked at.
TEST_F(HardwareReorderingTest, CallbackTakesThePictureOrderWithoutSoundTimeStamps) {
    peer.setReorderDepth(1);
    auto frame = [](std::int64_t display, std::int64_t count) {
        return QVariantMap{{kMyPICKey, "P 41 9A 00 00"}, {kMyPTSKey, qint64(display)}, {kMyDTSKey, qint64(display + 1)},
                           {kMyPOCKey, qint64(count)}, {kMyPOCRunKey, display == 0}};
    };
    for (const std::int32_t flag : {kFlagMessPTSUnusable, kFlagMessPTSUnprobed, kFlagMessPTSSound}) {
        peer.setFlagMessPTS(flag);
        // PTS order 0 1 2 3; the counts say 0 2 1 3.
        for (const std::int64_t display : {0, 1, 2, 3}) {
            const std::int64_t count = display == 1 ? 2 : display == 2 ? 1 : display;
            callback(peer, testPicture(display), frame(display, count));
        }
        peer.releaseEverythingHeld();
        std::vector<std::int64_t> shown;
        for (const ReleasedPicture& r : peer.takeReleased()) shown.push_back(r.pts);
        EXPECT_EQ(shown, flag == kFlagMessPTSSound ? (std::vector<std::int64_t>{0, 1, 2, 3})
                                                   : (std::vector<std::int64_t>{0, 2, 1, 3}));
    }
}

struct StreamPicture {
    QString text;      // its picture-type text
    int display = 0;   // its place in display order
};

// The video packets of a file in decoding order, with the reorder depth FFmpeg
// found. Display places come from the order counts (checked against the PTS
// of real streams in picture_order_test).
std::vector<StreamPicture> streamPictures(const QString& path, int* depth) {
    int error = 0;
    const FormatContextRef container = openFormatContext(path, &error);
    if (!container || avformat_find_stream_info(container.get(), nullptr) < 0) return {};
    const int video = av_find_best_stream(container.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) return {};
    const AVCodecParameters* parameters = container->streams[video]->codecpar;
    *depth = parameters->video_delay;
    const auto configuration =
        avcDecoderConfigurationFromExtradata(parameters->extradata, std::size_t(parameters->extradata_size));
    if (!configuration) return {};
    PictureOrderCounter counter;
    counter.addParameterSets(recordParameterSets(configuration->record));
    std::vector<StreamPicture> pictures;
    std::vector<std::pair<int, std::int64_t>> keys;
    const SharedPacket packet = makeSharedPacket();
    for (int run = -1; av_read_frame(container.get(), packet.get()) >= 0; av_packet_unref(packet.get())) {
        if (packet->stream_index != video) continue;
        const std::int32_t form = configuration->naluSizeByteInExtraData;
        const auto order = counter.next(packetNalUnits(packet->data, std::size_t(packet->size), form));
        if (!order) return {};
        run += order->startsRun ? 1 : 0;
        keys.emplace_back(run, order->count);
        pictures.push_back({pictureTypeText(packet->data, std::size_t(packet->size), form), 0});
    }
    std::vector<int> byDisplay(pictures.size());
    std::iota(byDisplay.begin(), byDisplay.end(), 0);
    std::sort(byDisplay.begin(), byDisplay.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    for (std::size_t place = 0; place < byDisplay.size(); ++place) pictures[byDisplay[place]].display = int(place);
    return pictures;
}

// Where no order count can be read the picture types decide. On a real
// stream without B-pyramid (its B pictures are never referenced) the merge
// settles every group in display order.
TEST_F(HardwareReorderingTest, ByPictureTypeOrdersARealStreamWithoutPyramid) {
    int depth = 0;
    const std::vector<StreamPicture> pictures =
        streamPictures(test_support::mediaPath("hw_bframes_no_pts.avi"), &depth);
    ASSERT_GE(pictures.size(), 200u);
    peer.setFlagMessPTS(kFlagMessPTSUnusable);
    peer.setReorderDepth(depth);
    std::vector<std::int64_t> shown;
    for (std::size_t dts = 0; dts < pictures.size(); ++dts) {
        peer.properImageBuffer(testPicture(pictures[dts].display), 0, std::int64_t(dts), pictures[dts].text);
        for (const ReleasedPicture& r : peer.takeReleased()) shown.push_back(r.pts);
    }
    peer.releaseEverythingHeld();
    for (const ReleasedPicture& r : peer.takeReleased()) shown.push_back(r.pts);
    std::vector<std::int64_t> expected(pictures.size());
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(shown, expected);
}

// "X" pictures (the probe did not decide) come out in decoding order.
TEST_F(HardwareReorderingTest, UnclassifiedPicturesKeepDecodingOrder) {
    peer.setFlagMessPTS(kFlagMessPTSUnprobed);
    peer.setReorderDepth(0);
    std::vector<ReleasedPicture> released;
    for (int i = 0; i < 4; ++i) {
        peer.properImageBuffer(testPicture(i), 0, i, QStringLiteral("X"));
        for (const ReleasedPicture& r : peer.takeReleased()) released.push_back(r);
    }
    peer.releaseEverythingHeld();
    for (const ReleasedPicture& r : peer.takeReleased()) released.push_back(r);
    EXPECT_EQ(released, (std::vector<ReleasedPicture>{{0, 0.0}, {1, 1.0}, {2, 2.0}, {3, 3.0}}));
}

// The end of the stream gives out what waits for a later reference picture.
TEST_F(HardwareReorderingTest, EndOfStreamReleasesEverythingHeld) {
    peer.setFlagMessPTS(kFlagMessPTSUnusable);
    peer.setReorderDepth(2);
    peer.properImageBuffer(testPicture(0), 0, 0, QStringLiteral("I 65 88 84 00"));
    peer.properImageBuffer(testPicture(2), 0, 1, QStringLiteral("P 41 9A 24 D8"));
    peer.properImageBuffer(testPicture(1), 0, 2, QStringLiteral("B 01 9E 42 F2"));
    ASSERT_TRUE(peer.takeReleased().empty());
    peer.releaseEverythingHeld();
    EXPECT_EQ(peer.takeReleased(), (std::vector<ReleasedPicture>{{0, 0.0}, {1, 1.0}, {2, 2.0}}));
}

TEST_F(HardwareReorderingTest, CallbackKeepsTheOneFrameDisplaysPicture) {
    peer.setFlagMessPTS(kFlagMessPTSSound);
    peer.setSeekingVideo(true);
    peer.setCountVDA(1);
    const Picture picture = testPicture(7);
    callback(peer, picture, {});
    EXPECT_EQ(peer.keptPicture(), picture);
    EXPECT_EQ(peer.countVDA(), 0);
    EXPECT_EQ(peer.heldPictures(), 0);
    // A frame of the pixel thread arriving before the seek's picture is drawn is reordered.
    callback(peer, testPicture(8), {{kMyPICKey, "X"}, {kMyPTSKey, qint64(8)}, {kMyDTSKey, qint64(8)}});
    EXPECT_EQ(peer.keptPicture(), picture);
    EXPECT_EQ(peer.heldPictures(), 1);
}

TEST_F(HardwareReorderingTest, CallbackWithoutPictureOnlyAnswersTheFrame) {
    peer.setCountVDA(1);
    callback(peer, nullptr, {{kMyPICKey, "X"}, {kMyPTSKey, qint64(1)}, {kMyDTSKey, qint64(1)}});
    EXPECT_EQ(peer.countVDA(), 0);
    EXPECT_EQ(peer.heldPictures(), 0);
}

// Frames without DTS: the PTS stands in, and without either the next picture time.
TEST_F(HardwareReorderingTest, CallbackFillsAMissingDTS) {
    peer.setFlagMessPTS(kFlagMessPTSUnusable);
    peer.setReorderDepth(0);
    peer.setVideoTimeBase({1, 25});
    peer.setNextVideoFramePtsSec(2.0);
    const qint64 none = AV_NOPTS_VALUE;
    callback(peer, testPicture(1), {{kMyPICKey, "I 65 88 84 00"}, {kMyPTSKey, none}, {kMyDTSKey, qint64(0)}});
    callback(peer, testPicture(2), {{kMyPICKey, "I 65 88 84 00"}, {kMyPTSKey, qint64(75)}, {kMyDTSKey, qint64(0)}});
    // 2.0 s is 50 ticks of 1/25; the second picture's PTS 75 is 3.0 s.
    EXPECT_EQ(peer.takeReleased(), (std::vector<ReleasedPicture>{{1, 2.0}, {2, 3.0}}));
}

}  // namespace
