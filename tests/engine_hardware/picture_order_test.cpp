// Picture order counts read from slice headers, against the presentation
// order of real x264 streams (MP4 and Matroska, whose PTS are the truth;
// MPEG-TS with in-band parameter sets) and against the standard's arithmetic
// on hand-made streams where the counters wrap and for the count type no
// encoder here writes (type 1).
#include "engine/avc_configuration.h"
#include "engine/ffmpeg_handles.h"
#include "engine/hardware_parameter_sets.h"
#include "engine/hardware_picture_order.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

struct CountedPicture {
    int run = 0;  // runs counted from 0; a new run starts at each startsRun
    std::int64_t count = 0;
    std::int64_t pts = 0;
};

// Counts every video packet of the file in decoding order; restartAt: the
// packet before which the counter restarts as after a seek (-1: never).
std::vector<CountedPicture> countedPictures(const QString& path, int restartAt = -1) {
    std::vector<CountedPicture> pictures;
    int error = 0;
    const FormatContextRef container = openFormatContext(path, &error);
    if (!container || avformat_find_stream_info(container.get(), nullptr) < 0) return pictures;
    const int video = av_find_best_stream(container.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) return pictures;
    const AVCodecParameters* parameters = container->streams[video]->codecpar;
    const auto configuration =
        avcDecoderConfigurationFromExtradata(parameters->extradata, std::size_t(parameters->extradata_size));
    if (!configuration) return pictures;
    PictureOrderCounter counter;
    counter.addParameterSets(recordParameterSets(configuration->record));
    const SharedPacket packet = makeSharedPacket();
    int run = -1;
    for (int index = 0; av_read_frame(container.get(), packet.get()) >= 0; av_packet_unref(packet.get())) {
        if (packet->stream_index != video) continue;
        if (index++ == restartAt) counter.restart();
        const auto units =
            packetNalUnits(packet->data, std::size_t(packet->size), configuration->naluSizeByteInExtraData);
        const std::optional<PictureOrder> order = counter.next(units);
        if (!order) return {};  // every picture of these streams has a count
        if (order->startsRun) ++run;
        pictures.push_back({run, order->count, packet->pts});
    }
    return pictures;
}

// True when ordering the pictures by (run, count) is ordering them by PTS.
bool countsFollowPresentation(std::vector<CountedPicture> pictures) {
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.pts < b.pts; });
    return std::adjacent_find(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
               return std::pair(a.run, a.count) >= std::pair(b.run, b.count);
           }) == pictures.end();
}

class PictureOrderOfStreamsTest : public testing::TestWithParam<const char*> {};

TEST_P(PictureOrderOfStreamsTest, CountsFollowThePresentationOrder) {
    const std::vector<CountedPicture> pictures = countedPictures(test_support::mediaPath(GetParam()));
    ASSERT_GE(pictures.size(), 50u);
    EXPECT_TRUE(countsFollowPresentation(pictures));
    // Key frames every 50 pictures: IDR pictures start the runs.
    EXPECT_EQ(pictures.back().run, int(pictures.size() - 1) / 50);
}

// A seek restarts the counter at a picture that is no IDR: the counts that
// follow still order the rest of the stream.
TEST_P(PictureOrderOfStreamsTest, CountsAfterARestartAtAnyPicture) {
    const QString path = test_support::mediaPath(GetParam());
    for (int restartAt : {1, 13, 37}) {
        std::vector<CountedPicture> pictures = countedPictures(path, restartAt);
        ASSERT_GT(int(pictures.size()), restartAt);
        pictures.erase(pictures.begin(), pictures.begin() + restartAt);
        EXPECT_TRUE(countsFollowPresentation(pictures)) << "restart before picture " << restartAt;
    }
}

INSTANTIATE_TEST_SUITE_P(X264, PictureOrderOfStreamsTest,
                         testing::Values("hw_bframes.mp4",      // B-pyramid, count type 0
                                         "hw_no_pyramid.mp4",   // plain B pictures
                                         "hw_no_bframes.mp4",   // count type 2
                                         "hw_bframes.ts",       // start codes, parameter sets in band
                                         "hw_interlaced.mkv"),  // frame_mbs_only 0, bottom field deltas
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Writes RBSP bits and packs them into a NAL unit with emulation prevention.
class NalWriter {
public:
    void bits(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) bits_.push_back(value >> i & 1u);
    }
    void ue(std::uint32_t value) {
        const std::uint64_t code = std::uint64_t(value) + 1;
        int length = 0;
        while (code >> length) ++length;
        bits(0, length - 1);
        for (int i = length - 1; i >= 0; --i) bits_.push_back(code >> i & 1u);
    }
    void se(int value) { ue(value > 0 ? std::uint32_t(2 * value - 1) : std::uint32_t(-2 * value)); }

    std::vector<std::uint8_t> unit(std::uint8_t header) {
        bits(1, 1);  // rbsp_stop_one_bit
        while (bits_.size() % 8 != 0) bits_.push_back(0);
        std::vector<std::uint8_t> out{header};
        int zeros = 0;
        for (std::size_t i = 0; i < bits_.size(); i += 8) {
            std::uint8_t byte = 0;
            for (std::size_t b = 0; b < 8; ++b) byte = std::uint8_t(byte << 1 | bits_[i + b]);
            if (zeros >= 2 && byte <= 3) {
                out.push_back(3);
                zeros = 0;
            }
            out.push_back(byte);
            zeros = byte == 0 ? zeros + 1 : 0;
        }
        bits_.clear();
        return out;
    }

private:
    std::vector<std::uint32_t> bits_;
};

constexpr int kLog2MaxFrameNum = 4;  // frame_num wraps after 16 ...
constexpr int kLog2MaxLsb = 4;       // ... and pic_order_cnt_lsb too

struct SpsFields {
    std::uint32_t id = 0;
    std::uint32_t chromaFormatIdc = 1;
    std::uint32_t log2MaxFrameNumMinus4 = kLog2MaxFrameNum - 4;
    std::uint32_t log2MaxLsbMinus4 = kLog2MaxLsb - 4;
    std::uint32_t refFramesInCycle = 1;
};

// A High profile SPS with one scaling list (skipped, not used) and the given count type.
std::vector<std::uint8_t> handMadeSps(int countType, const SpsFields& f = {}) {
    NalWriter w;
    w.bits(100, 8);  // profile_idc High
    w.bits(0, 16);   // constraints, level
    w.ue(f.id);
    w.ue(f.chromaFormatIdc);
    w.ue(0);
    w.ue(0);
    w.bits(0, 1);
    w.bits(1, 1);  // seq_scaling_matrix_present_flag
    w.bits(1, 1);  // list 0 present: 16 deltas
    for (int i = 0; i < 16; ++i) w.se(i % 3 - 1);
    w.bits(0, 7);
    w.ue(f.log2MaxFrameNumMinus4);
    w.ue(std::uint32_t(countType));
    if (countType == 0) w.ue(f.log2MaxLsbMinus4);
    if (countType == 1) {
        w.bits(0, 1);  // delta_pic_order_always_zero_flag
        w.se(-2);      // offset_for_non_ref_pic
        w.se(0);       // offset_for_top_to_bottom_field
        w.ue(f.refFramesInCycle);  // reference frames per cycle ...
        for (std::uint32_t i = 0; i < f.refFramesInCycle; ++i) w.se(4);  // ... four counts apart
    }
    w.ue(2);
    w.bits(0, 1);
    w.ue(19);
    w.ue(10);
    w.bits(1, 1);  // frame_mbs_only_flag
    return w.unit(0x67);
}

std::vector<std::uint8_t> handMadePps() {
    NalWriter w;
    w.ue(0);
    w.ue(0);
    w.bits(1, 1);
    w.bits(0, 1);  // bottom_field_pic_order_in_frame_present_flag
    return w.unit(0x68);
}

struct HandMadePicture {
    bool isIdr = false;
    bool isReference = true;
    int frameNum = 0;
    int lsb = 0;  // count type 0
};

std::vector<std::uint8_t> handMadeSlice(int countType, const HandMadePicture& picture) {
    NalWriter w;
    w.ue(0);                                // first_mb_in_slice
    w.ue(picture.isReference ? 5 : 6);      // P or B
    w.ue(0);                                // pic_parameter_set_id
    w.bits(std::uint32_t(picture.frameNum % (1 << kLog2MaxFrameNum)), kLog2MaxFrameNum);
    if (picture.isIdr) w.ue(0);
    if (countType == 0) w.bits(std::uint32_t(picture.lsb % (1 << kLog2MaxLsb)), kLog2MaxLsb);
    if (countType == 1) w.se(0);  // delta_pic_order_cnt[0]
    w.bits(0, 8);                 // the rest of the slice
    const std::uint8_t header = picture.isIdr ? 0x65 : picture.isReference ? 0x41 : 0x01;
    return w.unit(header);
}

std::vector<std::int64_t> handMadeCounts(int countType, const std::vector<HandMadePicture>& pictures) {
    PictureOrderCounter counter;
    const std::vector<std::uint8_t> sps = handMadeSps(countType), pps = handMadePps();
    counter.addParameterSets({{sps.data(), sps.size()}, {pps.data(), pps.size()}});
    std::vector<std::int64_t> counts;
    for (const HandMadePicture& picture : pictures) {
        const std::vector<std::uint8_t> slice = handMadeSlice(countType, picture);
        const std::optional<PictureOrder> order = counter.next({{slice.data(), slice.size()}});
        counts.push_back(order ? order->count : -1000);
    }
    return counts;
}

// An IDR and 40 reference pictures: frame_num and the low count bits wrap
// twice; the counts go on rising.
TEST(HandMadePictureOrderTest, CountsRiseAcrossWrapsOfEveryType) {
    for (const int countType : {0, 1, 2}) {
        std::vector<HandMadePicture> pictures{{true, true, 0, 0}};
        std::vector<std::int64_t> expected{0};
        for (int k = 1; k <= 40; ++k) {
            pictures.push_back({false, true, k, 2 * k});
            expected.push_back(countType == 1 ? 4 * k : 2 * k);
        }
        EXPECT_EQ(handMadeCounts(countType, pictures), expected) << "count type " << countType;
    }
}

// Decoding order I P b P b: the non-reference pictures fall between the references.
TEST(HandMadePictureOrderTest, NonReferencePicturesOfType1) {
    const std::vector<HandMadePicture> pictures{
        {true, true, 0, 0}, {false, true, 1, 0}, {false, false, 2, 0}, {false, true, 2, 0}, {false, false, 3, 0}};
    EXPECT_EQ(handMadeCounts(1, pictures), (std::vector<std::int64_t>{0, 4, 2, 8, 6}));
}

TEST(HandMadePictureOrderTest, SliceOfAnUnknownParameterSetHasNoCount) {
    PictureOrderCounter counter;
    const std::vector<std::uint8_t> slice = handMadeSlice(0, {true, true, 0, 0});
    EXPECT_FALSE(counter.next({{slice.data(), slice.size()}}));
    // The sets may come in band, ahead of the slice in the same packet.
    const std::vector<std::uint8_t> sps = handMadeSps(0), pps = handMadePps();
    EXPECT_TRUE(counter.next({{sps.data(), sps.size()}, {pps.data(), pps.size()}, {slice.data(), slice.size()}}));
}

// A cut SPS never reads as zeros: it is absent until every field used is there.
TEST(HandMadePictureOrderTest, TruncatedSpsIsAbsentOrWhole) {
    const std::vector<std::uint8_t> sps = handMadeSps(1);
    const auto whole = parseSequenceParameterSet(sps.data(), sps.size());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->offsetForRefFrame, std::vector<int>{4});
    for (std::size_t size = 0; size < sps.size(); ++size) {
        const auto cut = parseSequenceParameterSet(sps.data(), size);
        if (!cut) continue;
        EXPECT_EQ(cut->picOrderCntType, 1) << size;
        EXPECT_EQ(cut->offsetForRefFrame, whole->offsetForRefFrame) << size;
        EXPECT_EQ(cut->log2MaxFrameNum, kLog2MaxFrameNum) << size;
    }
    EXPECT_FALSE(parseSequenceParameterSet(sps.data(), sps.size() / 2));
}

// Values outside their ranges make the set absent, never a reader of 17-bit
// frame numbers or a table past its end.
TEST(HandMadePictureOrderTest, OutOfRangeSpsIsAbsent) {
    struct Case {
        const char* what;
        int countType;
        SpsFields fields;
    };
    const std::vector<Case> cases{
        {"seq_parameter_set_id 32", 0, {.id = 32}},
        {"chroma_format_idc 4", 0, {.chromaFormatIdc = 4}},
        {"log2_max_frame_num 17", 0, {.log2MaxFrameNumMinus4 = 13}},
        {"log2_max_pic_order_cnt_lsb 17", 0, {.log2MaxLsbMinus4 = 13}},
        {"256 reference frames in a cycle", 1, {.refFramesInCycle = 256}},
        {"count type 3", 3, {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> sps = handMadeSps(c.countType, c.fields);
        EXPECT_FALSE(parseSequenceParameterSet(sps.data(), sps.size())) << c.what;
    }
    const std::vector<std::uint8_t> zeros{0x67, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_FALSE(parseSequenceParameterSet(zeros.data(), zeros.size()));
    const std::vector<std::uint8_t> largest = handMadeSps(1, {.id = 31, .refFramesInCycle = 255});
    EXPECT_TRUE(parseSequenceParameterSet(largest.data(), largest.size()));
}

TEST(HandMadePictureOrderTest, EmulationPreventionBytesAreDropped) {
    const std::uint8_t unit[] = {0x67, 0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x03, 0x00, 0x03};
    EXPECT_EQ(rbspOfNalUnit(unit, sizeof unit, 64),
              (std::vector<std::uint8_t>{0x67, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03}));
}

}  // namespace
