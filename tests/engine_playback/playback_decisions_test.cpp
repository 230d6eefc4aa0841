// The engine's timing decisions on a prepared engine: what the draw question
// answers against the clock, the clock itself, the render callback's stereo
// downmix and copy, the picture-time rule and the late-packet drop.
#include "engine/my_caopengl_layer.h"
#include "tests/engine/engine_test_peer.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr int kRate = 48000;

TEST(Presentation, DrawDecisionsAgainstTheClock) {
    MyCAOpenGLLayer engine;
    EngineTestPeer peer(engine);
    peer.describeAudio(kRate);
    engine.setIsResized(false);
    peer.queueBitmap(10.00);
    peer.setOutputtedSampleCount(std::int64_t(9.99 * kRate));
    EXPECT_FALSE(engine.canDrawInCGLContext(nullptr, QSize(640, 360)));
    EXPECT_EQ(peer.queuedBitmaps(), 1);  // not due: read again next time
    peer.setOutputtedSampleCount(std::int64_t(10.10 * kRate));
    EXPECT_TRUE(engine.canDrawInCGLContext(nullptr, QSize(640, 360)));
    EXPECT_EQ(peer.queuedBitmaps(), 0);
    EXPECT_TRUE(peer.hasKeptBitmap());
    EXPECT_FALSE(engine.isSkipping());

    peer.queueBitmap(10.00);
    peer.queueBitmap(10.04);
    peer.setOutputtedSampleCount(std::int64_t(10.17 * kRate));
    EXPECT_FALSE(engine.canDrawInCGLContext(nullptr, QSize(640, 360)));  // 0.17 s late: dropped
    EXPECT_TRUE(engine.isSkipping());
    EXPECT_TRUE(engine.canDrawInCGLContext(nullptr, QSize(640, 360)));  // the next one is within 0.16 s
    EXPECT_FALSE(engine.isSkipping());
    const auto figures = engine.playbackStatistics();
    EXPECT_EQ(figures.presented, 2);
    EXPECT_EQ(figures.droppedLate, 1);
    EXPECT_NEAR(figures.maxDistanceSec, 0.13, 1e-6);
}

TEST(Presentation, ResizeRedrawsTheKeptPictureThenSelectsAgain) {
    MyCAOpenGLLayer engine;
    EngineTestPeer peer(engine);
    peer.describeAudio(kRate);
    engine.setIsResized(false);
    peer.queueBitmap(1.0);
    peer.setOutputtedSampleCount(kRate);
    ASSERT_TRUE(engine.canDrawInCGLContext(nullptr, QSize(640, 360)));
    engine.setIsResized(true);
    EXPECT_TRUE(engine.canDrawInCGLContext(nullptr, QSize(800, 450)));  // the kept picture again
    EXPECT_FALSE(engine.isResized());
    EXPECT_FALSE(engine.canDrawInCGLContext(nullptr, QSize(800, 450)));  // nothing new queued
}

TEST(AudioClock, CountsFramesAtTheStreamRateAtEveryRate) {
    MyCAOpenGLLayer engine;
    EngineTestPeer peer(engine);
    peer.describeAudio(48000);
    peer.setOutputtedSampleCount(480000);
    EXPECT_DOUBLE_EQ(engine.currentTimeSec(), 10.0);
    // A slow stream counts at its own rate, as the seek re-bases it: no floor.
    peer.describeAudio(4000);
    peer.setOutputtedSampleCount(8000);
    EXPECT_DOUBLE_EQ(engine.currentTimeSec(), 2.0);
    EXPECT_DOUBLE_EQ(peer.clockSampleRate(), 4000.0);
}

struct Output {
    std::vector<float> buffers[6];
    AudioBufferList list;
    explicit Output(int frames) {
        list.count = 6;
        for (int c = 0; c < 6; ++c) {
            buffers[c].assign(size_t(frames), -7.0f);  // what the unit provided
            list.buffers[c] = {buffers[c].data(), uint32_t(frames * sizeof(float))};
        }
    }
};

std::vector<std::vector<float>> fivePointOnePlanes(int frames) {
    std::vector<std::vector<float>> planes(6);
    const float values[6] = {0.3f, 0.6f, 0.9f, 0.5f, 0.15f, 0.45f};  // FL FR FC LFE SL SR
    for (int c = 0; c < 6; ++c) planes[c].assign(size_t(frames), values[c]);
    return planes;
}

TEST(RenderCallback, FivePointOneOnAStereoDeviceIsMixedDown) {
    constexpr int kFrames = 512;
    MyCAOpenGLLayer engine;
    EngineTestPeer peer(engine);
    peer.prepareOutput(6, 2, fivePointOnePlanes(1024));
    Output out(kFrames);
    EXPECT_EQ(peer.render(kFrames, out.list), 0);
    EXPECT_FLOAT_EQ(out.buffers[0][0], 0.3f / 3 + 0.15f / 3 + 0.9f / 3);
    EXPECT_FLOAT_EQ(out.buffers[1][kFrames - 1], 0.6f / 3 + 0.45f / 3 + 0.9f / 3);
    for (int c = 2; c < 6; ++c) EXPECT_EQ(out.buffers[c][0], -7.0f) << c;  // not written
    EXPECT_EQ(peer.outputtedSampleCount(), kFrames);
    // The rest of the block is in the pool: the next call needs no new block.
    Output again(kFrames);
    EXPECT_EQ(peer.render(kFrames, again.list), 0);
    EXPECT_EQ(peer.outputtedSampleCount(), 2 * kFrames);
}

TEST(RenderCallback, SixChannelDeviceGetsThePlanesUnchanged) {
    constexpr int kFrames = 256;
    MyCAOpenGLLayer engine;
    EngineTestPeer peer(engine);
    const auto planes = fivePointOnePlanes(1024);
    peer.prepareOutput(6, 6, planes);
    Output out(kFrames);
    peer.render(kFrames, out.list);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(out.buffers[c][kFrames - 1], planes[c][0]) << c;
}

TEST(RenderCallback, RunningDryPlaysSilenceAndHoldsTheClock) {
    MyCAOpenGLLayer engine;
    EngineTestPeer peer(engine);
    peer.prepareOutput(2, 2, {std::vector<float>(100, 0.5f), std::vector<float>(100, 0.5f)});
    peer.queueVideoPackets(1);  // the movie goes on
    Output out(512);
    peer.render(512, out.list);  // 512 frames wanted, 100 queued
    EXPECT_EQ(out.list.buffers[0].data, nullptr);
    EXPECT_EQ(peer.outputtedSampleCount(), 0);
}

class OpenedEngine : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine.openMovieFile(test_support::mediaPath("play_plain.mp4")).left(5), "+1000");
    }
    MyCAOpenGLLayer engine;
    EngineTestPeer peer{engine};
};

TEST_F(OpenedEngine, PictureTimeRule) {
    const double tick = peer.videoTick();
    EXPECT_DOUBLE_EQ(peer.pictureTimeOf(250, 300), 250 * tick);  // the decoding time stamp wins
    EXPECT_DOUBLE_EQ(peer.nextVideoFramePtsSec(), 250 * tick + tick);
    EXPECT_DOUBLE_EQ(peer.pictureTimeOf(AV_NOPTS_VALUE, 400), 400 * tick);  // no DTS: the PTS
    peer.setNextVideoFramePtsSec(3.0);
    EXPECT_DOUBLE_EQ(peer.pictureTimeOf(AV_NOPTS_VALUE, AV_NOPTS_VALUE), 3.0);  // neither: the running time
    EXPECT_DOUBLE_EQ(peer.nextVideoFramePtsSec(), 3.0 + tick);
}

TEST_F(OpenedEngine, HopelesslyLatePacketsAreDroppedOnlyWithALongQueue) {
    EngineTestPeer(engine).describeAudio(kRate);
    peer.setOutputtedSampleCount(4 * kRate);  // clock at 4 s, packet at 1 s: 3 s late
    SharedPacket packet = makeSharedPacket();
    packet->dts = static_cast<std::int64_t>(1.0 / peer.videoTick());
    peer.queueVideoPackets(199);
    EXPECT_FALSE(peer.isLate(*packet));
    peer.queueVideoPackets(1);
    EXPECT_TRUE(peer.isLate(*packet));
    packet->flags |= AV_PKT_FLAG_KEY;
    EXPECT_FALSE(peer.isLate(*packet));  // key frames are never dropped
}

}  // namespace
