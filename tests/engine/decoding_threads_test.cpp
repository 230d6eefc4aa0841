// The pixel and sample threads on generated movies: the picture budget near
// the end of a movie, the per-channel layout of decoded audio, the clock
// after a far seek, and a change to an audio track that cannot be decoded.
#include "engine/my_caopengl_layer.h"
#include "platform/notification_center.h"
#include "tests/engine/engine_test_peer.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

using test_support::mediaPath;
using test_support::waitUntil;

constexpr double kSampleRate = 48000.0;  // every medium's audio
constexpr double kOneSample = 1.0 / kSampleRate;
constexpr int kWaitMs = 10000;           // generous: CI machines may have two loaded cores

class DecodingThreads : public ::testing::Test {
protected:
    void open(const char* name) { ASSERT_EQ(engine.openMovieFile(mediaPath(name)), QLatin1String("+1000")); }
    void TearDown() override { engine.cleanBeforeOpenFile(); }
    void settle() const { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    MyCAOpenGLLayer engine;
    EngineTestPeer peer{engine};
};

// The pixel thread keeps 15 pictures ahead, and no more than the movie has
// left by the clock; at the very end it converts nothing.
TEST_F(DecodingThreads, PictureBudgetShrinksToWhatTheMovieHasLeft) {
    open("engine_sixty.mp4");
    const double fps = peer.videoFrameRate();
    const double end = engine.fileDurationSec() + engine.startTimeSec();
    for (const double clockSec : {50.0, end - 0.2, end}) {
        SCOPED_TRACE(clockSec);
        engine.setCurrentTimeSec(50.0, false);  // workers stopped, queues empty, decoding from 50 s
        peer.setSampleCounts(static_cast<std::int64_t>(clockSec * kSampleRate));
        peer.setRateValue(1.0);  // playing, with no audio output to move the clock
        const int framesLeft = static_cast<int>(end * fps) - static_cast<int>(engine.currentTimeSec() * fps);
        const int expected = std::clamp(framesLeft, 0, 15);
        peer.startPacketThread();
        peer.startPixelThread();
        EXPECT_TRUE(waitUntil([&] { return peer.queuedBitmaps() >= expected; }, kWaitMs));
        settle();
        EXPECT_EQ(peer.queuedBitmaps(), expected);
        peer.stopPixelThread();
        peer.stopPacketThread();
    }
}

struct ChannelPeaks {
    double left = 0.0, right = 0.0;
};

// Both media carry a tone on the left channel and silence on the right.
TEST_F(DecodingThreads, PlanarFloatAudioQueuesOneBlockPerChannelPerFrame) {
    open("engine_stereo_aac.mp4");
    peer.setRateValue(1.0);
    peer.startPacketThread();
    peer.startSampleThread();
    ASSERT_TRUE(waitUntil([&] { return peer.sampleBlockCount(0) >= 10; }, kWaitMs));
    peer.stopSampleThread();
    peer.stopPacketThread();
    const std::vector<SampleBlock> left = peer.sampleBlocks(0), right = peer.sampleBlocks(1);
    ASSERT_EQ(left.size(), right.size());
    EXPECT_EQ(peer.sampleBlockCount(2), 0);
    ChannelPeaks peaks;
    for (size_t i = 0; i < left.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(left[i].byteCount, 1024 * 4);  // one AAC frame of floats per plane
        EXPECT_EQ(right[i].byteCount, left[i].byteCount);
        EXPECT_EQ(right[i].ptsSec, left[i].ptsSec);
        EXPECT_NE(right[i].bytes, left[i].bytes);
        if (i > 0) {
            EXPECT_NEAR(left[i].ptsSec - left[i - 1].ptsSec, 1024 / kSampleRate, 1e-6);
        }
        for (int s = 0; s < left[i].byteCount / 4; ++s) {
            float l, r;
            std::memcpy(&l, left[i].bytes->data() + 4 * s, 4);
            std::memcpy(&r, right[i].bytes->data() + 4 * s, 4);
            peaks.left = std::max(peaks.left, double(std::fabs(l)));
            peaks.right = std::max(peaks.right, double(std::fabs(r)));
        }
    }
    EXPECT_GT(peaks.left, 0.1);
    EXPECT_LT(peaks.right, 0.01);
}

TEST_F(DecodingThreads, InterleavedAudioQueuesOneBlockOnTheFirstQueue) {
    open("engine_stereo_pcm.mkv");
    peer.setRateValue(1.0);
    peer.startPacketThread();
    peer.startSampleThread();
    ASSERT_TRUE(waitUntil([&] { return peer.sampleBlockCount(0) >= 5; }, kWaitMs));
    peer.stopSampleThread();
    peer.stopPacketThread();
    EXPECT_EQ(peer.sampleBlockCount(1), 0);
    const std::vector<SampleBlock> blocks = peer.sampleBlocks(0);
    ChannelPeaks peaks;
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(blocks[i].byteCount % 4, 0);  // whole frames of two 16-bit samples
        const int frames = blocks[i].byteCount / 4;
        if (i + 1 < blocks.size()) {
            EXPECT_NEAR(blocks[i + 1].ptsSec - blocks[i].ptsSec, frames / kSampleRate, 1e-3);
        }
        for (int f = 0; f < frames; ++f) {
            std::int16_t l, r;
            std::memcpy(&l, blocks[i].bytes->data() + 4 * f, 2);
            std::memcpy(&r, blocks[i].bytes->data() + 4 * f + 2, 2);
            peaks.left = std::max(peaks.left, std::abs(l) / 32768.0);
            peaks.right = std::max(peaks.right, std::abs(r) / 32768.0);
        }
    }
    EXPECT_GT(peaks.left, 0.1);
    EXPECT_EQ(peaks.right, 0.0);
}

// The seek sets the clock to its target; the first audio block decoded after
// it moves the clock to that block's own time, and later blocks do not.
TEST_F(DecodingThreads, ClockAfterASeekTo60sReadsTheTargetThenTheFirstBlocksTime) {
    open("engine_seventy.mp4");
    const double target = engine.startTimeSec() + 60.0;
    engine.setCurrentTimeSec(60.0, false);
    peer.disposeOutputUnit();  // nothing plays: only the sample thread moves the clock
    EXPECT_NEAR(engine.currentTimeSec(), target, kOneSample);
    peer.setRateValue(1.0);
    peer.startPacketThread();
    ASSERT_TRUE(waitUntil([&] { return peer.audioPackets() >= 20; }, kWaitMs));
    EXPECT_NEAR(engine.currentTimeSec(), target, kOneSample);  // audio read, none decoded yet
    peer.startSampleThread();
    ASSERT_TRUE(waitUntil([&] { return peer.sampleBlockCount(0) >= 10; }, kWaitMs));
    peer.stopSampleThread();
    peer.stopPacketThread();
    const std::vector<SampleBlock> blocks = peer.sampleBlocks(0);
    const double first = blocks.front().ptsSec;
    EXPECT_NEAR(first, target, 0.5);
    EXPECT_NEAR(engine.currentTimeSec(), std::floor(first * kSampleRate) / kSampleRate, kOneSample);
}

// Stream 2 of the medium carries a codec FFmpeg has no decoder for.
TEST_F(DecodingThreads, ChangeToAnUndecodableTrackKeepsTheOldTrackAndPostsTheError) {
    open("engine_undecodable_audio.mov");
    const QVariantMap audio = engine.tracks().value(QStringLiteral("audiotrack")).toMap();
    ASSERT_TRUE(audio.contains(QStringLiteral("1")) && audio.contains(QStringLiteral("2")));
    ASSERT_EQ(peer.audioStreamIdx(), 1);
    int posts = 0;
    const void* sender = nullptr;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("MYOpenGLLayerAudioCodecError"), nullptr, [&](const Notification& n) {
        ++posts;
        sender = n.sender;
    });
    ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));

    // Paused: the clock goes back one second and stays there.
    peer.setSampleCounts(static_cast<std::int64_t>(4.0 * kSampleRate));
    engine.changeAudioTrack(2);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(sender, &engine);
    EXPECT_EQ(peer.audioStreamIdx(), 1);
    EXPECT_NEAR(engine.currentTimeSec(), 3.0, kOneSample);
    EXPECT_EQ(engine.rate(), 0.0);
    EXPECT_TRUE(peer.hasWorkers());

    // Playing: the old track plays on, also after a second failed change.
    engine.setRate(1.0);
    EXPECT_TRUE(waitUntil([&] { return engine.currentTimeSec() > 3.2; }, kWaitMs));  // past the near-start zone
    const double before = engine.currentTimeSec();
    engine.changeAudioTrack(2);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(peer.audioStreamIdx(), 1);
    EXPECT_EQ(engine.rate(), 1.0);
    const double resumed = engine.currentTimeSec();
    EXPECT_NEAR(resumed, before - 1.0, 0.3);
    EXPECT_TRUE(waitUntil([&] { return engine.currentTimeSec() > resumed + 0.2; }, kWaitMs));
    center.removeObserver(this);
}

}  // namespace
