// The decoder configuration record, the packet conversion to 4-byte lengths
// and the picture-type texts, on hand-made bytes.
#include "engine/avc_configuration.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An SPS (profile 0x64, compatibility 0x00, level 0x1F) and a PPS.
const Bytes kSps = {0x67, 0x64, 0x00, 0x1F, 0xAC, 0xD9, 0x40};
const Bytes kPps = {0x68, 0xEB, 0xE3, 0xCB};

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Bytes kFour = {0, 0, 0, 1};
const Bytes kThree = {0, 0, 1};

TEST(AvcConfigurationTest, RecordFromFourByteStartCodes) {
    const Bytes extradata = join({kFour, kSps, kFour, kPps});
    const auto configuration = avcDecoderConfigurationFromExtradata(extradata.data(), extradata.size());
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->naluSizeByteInExtraData, 114);
    const Bytes expected = join({{0x01, 0x64, 0x00, 0x1F, 0xFF, 0xE1, 0x00, 0x07}, kSps, {0x01, 0x00, 0x04}, kPps});
    EXPECT_EQ(configuration->record, expected);
    EXPECT_EQ(configuration->record.size(), kSps.size() + kPps.size() + 11);
}

// What MPEG-TS and AVI muxers write: a 3-byte start code first, a 4-byte one
// before the PPS. The zero byte before the PPS's start code is not the SPS's.
TEST(AvcConfigurationTest, RecordFromMixedStartCodesAndOtherUnits) {
    const Bytes sei = {0x06, 0x05, 0x01, 0x80};
    const Bytes extradata = join({kThree, kSps, kFour, kPps, kThree, sei, {0x00}});
    const auto configuration = avcDecoderConfigurationFromExtradata(extradata.data(), extradata.size());
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->naluSizeByteInExtraData, 113);
    const Bytes expected = join({{0x01, 0x64, 0x00, 0x1F, 0xFF, 0xE1, 0x00, 0x07}, kSps, {0x01, 0x00, 0x04}, kPps});
    EXPECT_EQ(configuration->record, expected);
}

TEST(AvcConfigurationTest, RecordPassesThroughWithItsLengthSize) {
    Bytes record = join({{0x01, 0x64, 0x00, 0x1F, 0xFF, 0xE1, 0x00, 0x07}, kSps, {0x01, 0x00, 0x04}, kPps});
    auto configuration = avcDecoderConfigurationFromExtradata(record.data(), record.size());
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->naluSizeByteInExtraData, 4);
    EXPECT_EQ(configuration->record, record);
    record[4] = 0xFD;  // two-byte lengths
    EXPECT_EQ(avcDecoderConfigurationFromExtradata(record.data(), record.size())->naluSizeByteInExtraData, 2);
}

TEST(AvcConfigurationTest, UnusableExtradataGivesNoRecord) {
    const Bytes spsOnly = join({kFour, kSps});
    const Bytes ppsOnly = join({kFour, kPps});
    const Bytes shortRecord = {0x01, 0x64, 0x00};
    const Bytes notARecord = {0x02, 0x64, 0x00, 0x1F, 0xFF, 0xE1, 0x00};
    for (const Bytes& extradata : {spsOnly, ppsOnly, shortRecord, notARecord, Bytes{}})
        EXPECT_FALSE(avcDecoderConfigurationFromExtradata(extradata.data(), extradata.size()));
    EXPECT_FALSE(avcDecoderConfigurationFromExtradata(nullptr, 0));
}

TEST(AvcConfigurationTest, StartCodePacketBecomesFourByteLengths) {
    const Bytes aud = {0x09, 0xF0};
    const Bytes slice = {0x65, 0x88, 0x84, 0x00, 0x21};
    const Bytes packet = join({{0x00}, kFour, aud, kThree, slice, {0x00, 0x00}});
    const Bytes expected = join({{0, 0, 0, 2}, aud, {0, 0, 0, 5}, slice});
    EXPECT_EQ(lengthPrefixedSampleFromStartCodes(packet.data(), packet.size()), expected);
}

struct PictureTypeCase {
    Bytes packet;
    std::int32_t naluSize;
    const char* text;
};

class PictureTypeTest : public testing::TestWithParam<PictureTypeCase> {};

TEST_P(PictureTypeTest, TextOfTheFirstSlice) {
    const PictureTypeCase& c = GetParam();
    EXPECT_EQ(pictureTypeText(c.packet.data(), c.packet.size(), c.naluSize), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Packets, PictureTypeTest,
    testing::Values(
        // length-prefixed: an SEI before the slice is passed over
        PictureTypeCase{{0, 0, 0, 2, 0x06, 0x05, 0, 0, 0, 4, 0x65, 0x88, 0x84, 0x00}, 4, "I 65 88 84 00"},
        PictureTypeCase{{0, 4, 0x41, 0x9A, 0x02, 0x1E}, 2, "P 41 9A 02 1E"},
        PictureTypeCase{{0, 0, 0, 4, 0x01, 0x9E, 0x41, 0x79}, 4, "B 01 9E 41 79"},
        // a slice cut short: the missing bytes read as 00
        PictureTypeCase{{0, 0, 0, 2, 0x41, 0x9A}, 4, "P 41 9A 00 00"},
        // no slice, or a length running past the packet
        PictureTypeCase{{0, 0, 0, 2, 0x09, 0xF0}, 4, "Y"},
        PictureTypeCase{{0, 0, 0x7F, 0xFF, 0x09, 0xF0, 0x65, 0x88}, 4, "Y"},
        // start codes of either length
        PictureTypeCase{{0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x41, 0x9A, 0x22, 0x6C}, 114, "P 41 9A 22 6C"},
        PictureTypeCase{{0, 0, 1, 0x01, 0x9E, 0xA5, 0x74}, 113, "B 01 9E A5 74"},
        // no decoder: nothing is classified
        PictureTypeCase{{0, 0, 0, 4, 0x65, 0x88, 0x84, 0x00}, 0, "Y"}));

}  // namespace
