// The hardware decision at open with the test decoder standing in for the
// GPU (ZEMBRIX_HWDEC=test): which streams get the decoder, the record's form,
// the timestamp probe's outcome, the one-frame display after a seek, and the
// label the controller shows (hardware_vaapi_test: the VA-API back end
// without a render node).
#include "controller/open_result.h"
#include "engine/avc_configuration.h"
#include "engine/frame_reordering.h"
#include "tests/engine_hardware/hardware_test_peer.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

namespace {

struct OpenCase {
    const char* file;
    bool hardware;
    std::int32_t naluSize;
    std::int32_t flagMessPTS;
};

class HardwareOpenTest : public testing::TestWithParam<OpenCase> {};

TEST_P(HardwareOpenTest, DecisionRecordAndProbe) {
    const OpenCase& c = GetParam();
    MyCAOpenGLLayer engine;
    HardwareTestPeer peer(engine);
    ASSERT_EQ(engine.openMovieFile(test_support::mediaPath(QString::fromLatin1(c.file))), "+1000");
    EXPECT_EQ(engine.isMacSupportH264Acc(), c.hardware);
    EXPECT_EQ(peer.naluSizeByteInExtraData(), c.naluSize);
    EXPECT_EQ(engine.flagMessPTS(), c.flagMessPTS);
    EXPECT_EQ(h264LabelText({true, engine.isMacSupportH264Acc(), true, engine.pixelFormatMode(), false}),
              c.hardware ? "H.264" : " ");
    engine.cleanBeforeOpenFile();
    EXPECT_FALSE(engine.isMacSupportH264Acc());
    EXPECT_EQ(peer.naluSizeByteInExtraData(), 0);
    EXPECT_EQ(engine.flagMessPTS(), kFlagMessPTSUnprobed);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HardwareOpenTest,
    testing::Values(OpenCase{"hw_bframes.mp4", true, 4, kFlagMessPTSSound},
                    OpenCase{"hw_no_bframes.mp4", true, 4, kFlagMessPTSUnusable},
                    OpenCase{"hw_bframes_no_pts.avi", true, 113, kFlagMessPTSUnusable},
                    // start codes with sound time stamps
                    OpenCase{"hw_bframes.ts", true, 113, kFlagMessPTSSound},
                    // only 8-bit 4:2:0 H.264 goes to the hardware decoder
                    OpenCase{"hw_10bit.mp4", false, 0, kFlagMessPTSUnprobed}));

TEST(HardwareOpenTest, TheWishForHardwareDecodingIsHeard) {
    MyCAOpenGLLayer engine;
    engine.setIsUseH264Acc(false);
    ASSERT_EQ(engine.openMovieFile(test_support::mediaPath("hw_bframes.mp4")), "+1000");
    EXPECT_FALSE(engine.isMacSupportH264Acc());
    EXPECT_EQ(engine.flagMessPTS(), kFlagMessPTSUnprobed);
}

TEST(HardwareOpenTest, SeekShowsOnePictureFromTheDecoder) {
    MyCAOpenGLLayer engine;
    HardwareTestPeer peer(engine);
    ASSERT_EQ(engine.openMovieFile(test_support::mediaPath("hw_bframes.mp4")), "+1000");
    ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));
    engine.setCurrentTimeSec(5.0, true);
    const Picture kept = peer.keptPicture();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 640);
    EXPECT_EQ(kept->height, 360);
    EXPECT_TRUE(engine.isAsynchronous());
    EXPECT_TRUE(engine.canDrawInCGLContext(nullptr, {640, 360}));
}

}  // namespace
