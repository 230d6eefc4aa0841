// Codec and pixel-format names from the installed FFmpeg, channel labels, the
// pixel format modes and the key-frame spacing rule.
#include "engine/ffmpeg_names.h"
#include "engine/my_caopengl_layer.h"
#include "engine/track_description.h"
#include "platform/localized.h"

#include <gtest/gtest.h>

namespace {

// Feeds fixed inputs to the functions that turn FFmpeg identifiers and layout descriptions into
// the texts and modes the engine reports, and to the rule that judges key-frame spacing. No movie
// is opened: each case is a plain call compared with a table or a boundary value. The tables
// stress the exceptions, where the expected text differs from FFmpeg's own name or an identifier
// is unknown, and print the failing entry.
TEST(CodecNames, WellKnownIdentifiersKeepTheirHeaderSpelling) {
    const std::pair<AVCodecID, const char*> cases[] = {
        {AV_CODEC_ID_H264, "H264"},          {AV_CODEC_ID_MPEG1VIDEO, "MPEG1VIDEO"},
        {AV_CODEC_ID_MPEG2VIDEO, "MPEG2VIDEO"}, {AV_CODEC_ID_MPEG4, "MPEG4"},
        {AV_CODEC_ID_AAC, "AAC"},            {AV_CODEC_ID_AC3, "AC3"},
        {AV_CODEC_ID_PCM_S16LE, "PCM_S16LE"}, {AV_CODEC_ID_MP3, "MP3"},
        {AV_CODEC_ID_DTS, "DTS"},            {AV_CODEC_ID_VP8, "VP8"},
        {AV_CODEC_ID_DVD_SUBTITLE, "DVD_SUBTITLE"}, {AV_CODEC_ID_TTF, "TTF"},
        {AV_CODEC_ID_SMPTE_KLV, "SMPTE_KLV"},  // FFmpeg itself calls it "klv"
        {AV_CODEC_ID_NONE, "NONE"},
        // added after FFmpeg 2.x: their own names, not "NONE"
        {AV_CODEC_ID_HEVC, "HEVC"},          {AV_CODEC_ID_AV1, "AV1"},
        {AV_CODEC_ID_OPUS, "OPUS"},
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(nameOfCodecID(id), QLatin1String(name)) << name;
    // No codec has this number; an unknown identifier gets the same text as AV_CODEC_ID_NONE.
    EXPECT_EQ(nameOfCodecID(0x7ffffff0), QLatin1String("NONE"));
}

// Only the little-endian 10-bit formats get the special text; the big-endian one keeps its header
// spelling. AV_PIX_FMT_NONE is -1 and 9999 lies past the last format, so both ends of the range
// are covered.
TEST(PixelFormatNames, HeaderSpellingWithTheTwoTenBitTexts) {
    const std::pair<int, const char*> cases[] = {
        {AV_PIX_FMT_YUV420P, "YUV420P"},   {AV_PIX_FMT_NV12, "NV12"},
        {AV_PIX_FMT_GRAY8, "GRAY8"},       // FFmpeg's own name is "gray"
        {AV_PIX_FMT_MONOWHITE, "MONOWHITE"},
        {AV_PIX_FMT_YUV422P, "YUV422P"},   {AV_PIX_FMT_UYVY422, "UYVY422"},
        {AV_PIX_FMT_YUV420P10LE, "YUV420P 10-bit"}, {AV_PIX_FMT_YUV444P10LE, "YUV444P 10-bit"},
        {AV_PIX_FMT_YUV420P10BE, "YUV420P10BE"},
        {AV_PIX_FMT_GBRP, "GBRP"},         // not its alias GBR24P
        {AV_PIX_FMT_P010LE, "P010LE"},     // added after FFmpeg 2.x
        {AV_PIX_FMT_NONE, "NONE"},         {9999, "NONE"},
    };
    for (const auto& [format, name] : cases) EXPECT_EQ(nameOfPixelFormat(format), QLatin1String(name)) << name;
    EXPECT_EQ(nameOfSampleFormat(AV_SAMPLE_FMT_FLTP), QLatin1String("FLTP"));
    EXPECT_EQ(nameOfSampleFormat(AV_SAMPLE_FMT_S16), QLatin1String("S16"));
}

TEST(ChannelLabel, FollowsTheLabelRules) {
    const QString channels = localized(QStringLiteral("CHANNELS"));
    const QString reduced = localized(QStringLiteral("REDUCHANNELS"));
    struct Case {
        const char* description;
        QString label;
        bool isQuad;
    };
    // "quad" and "4.0" give the same text but only quad sets the flag, so the flag cannot be
    // worked out from the label. A bracketed suffix is dropped for 5.1 and 7.1, while 6.1(back)
    // passes through unchanged. A bare count is joined to its word without a space.
    const Case cases[] = {
        {"mono", localized(QStringLiteral("MONO")), false},
        {"stereo", localized(QStringLiteral("STEREO")), false},
        {"Stereo", localized(QStringLiteral("STEREO")), false},
        {"5.1(side)", QStringLiteral("5.1 ") + channels, false},
        {"5.1", QStringLiteral("5.1 ") + channels, false},
        {"7.1(wide)", QStringLiteral("7.1 ") + channels, false},
        {"quad", QStringLiteral("4.0 ") + channels, true},
        {"quad(side)", QStringLiteral("4.0 ") + channels, true},
        {"4.0", QStringLiteral("4.0 ") + channels, false},
        {"6.1(back)", QStringLiteral("6.1(back)"), false},
        {"3 channels", QStringLiteral("3") + reduced, false},
        {"2.1", QStringLiteral("2.1"), false},
    };
    for (const Case& c : cases) {
        const ChannelLabel label = channelLabelFromDescription(QLatin1String(c.description));
        EXPECT_EQ(label.text, c.label) << c.description;
        EXPECT_EQ(label.isQuad, c.isQuad) << c.description;
    }
}

TEST(PixelFormatMode, ThreeFormatsHaveTheirOwnMode) {
    EXPECT_EQ(pixelFormatModeOf(AV_PIX_FMT_YUV420P), kPixelFormatMode420_8);
    EXPECT_EQ(pixelFormatModeOf(AV_PIX_FMT_YUV420P10LE), kPixelFormatMode420_10);
    EXPECT_EQ(pixelFormatModeOf(AV_PIX_FMT_YUV444P10LE), kPixelFormatMode444_10);
    EXPECT_EQ(pixelFormatModeOf(AV_PIX_FMT_YUV422P), kPixelFormatModeOther);
    // NV12 is 8-bit 4:2:0 as well, but it interleaves its chroma in one plane, so it does not
    // share the YUV420P mode.
    EXPECT_EQ(pixelFormatModeOf(AV_PIX_FMT_NV12), kPixelFormatModeOther);
}

TEST(UglyKeyframes, LargestDistanceUpToTheSecondKeyframe) {
    using E = IndexEntryDistance;
    // With no entries there is no distance to judge, so the answer is no.
    EXPECT_FALSE(isUglyKeyframeIndex({}));
    // The limit lies between this case and the next: 239 still passes and 240 does not.
    EXPECT_FALSE(isUglyKeyframeIndex({{0, true}, {239, true}}));
    EXPECT_TRUE(isUglyKeyframeIndex({{0, true}, {240, true}}));
    // The largest distance counts, not the second key frame's own: 300 decides although that key
    // frame has 1.
    EXPECT_TRUE(isUglyKeyframeIndex({{0, true}, {300, false}, {1, true}}));  // inside the first two
    // The scan stops at the second key frame, with 10 as its largest distance, and never reaches
    // 500.
    EXPECT_FALSE(isUglyKeyframeIndex({{0, true}, {10, true}, {500, true}}));  // after the second
    // Without any key frame the scan runs to the end of the index and still judges what it saw,
    // here 250.
    EXPECT_TRUE(isUglyKeyframeIndex({E{0, false}, E{250, false}}));  // index ends first
}

}  // namespace
