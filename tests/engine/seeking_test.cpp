// Seeking generated movies: where the container lands and where the clock is
// set, the one-frame display while paused, retries, and many seeks in a row.
#include "engine/my_caopengl_layer.h"
#include "tests/engine/engine_test_peer.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

namespace {

using test_support::mediaPath;

constexpr double kSampleRate = 48000.0;  // the sine of every seek medium
constexpr double kPictureSec = 1.0 / 25.0;  // every seek medium's picture
// The ramp media: grey level 16 + 8 * (picture number modulo 25).
constexpr double kRampBlack = 16.0;
constexpr double kRampStep = 8.0;
constexpr int kRampCycle = 25;

class Seeking : public ::testing::Test {
protected:
    void open(const char* name) { ASSERT_EQ(engine.openMovieFile(mediaPath(name)), QLatin1String("+1000")); }
    // The frame number a picture of the ramp media shows (its grey level
    // steps by 8 per picture, 25 pictures to a cycle): 4:2:2 bytes average
    // half the luma plus half of the neutral chroma.
    int keptRampPicture() const {
        const double luma = 2.0 * (peer.keptBitmapMeanByte() - 64.0);
        return static_cast<int>(std::lround((luma - kRampBlack) / kRampStep)) % kRampCycle;
    }
    double clock() const { return static_cast<double>(peer.outputtedSampleCount()) / kSampleRate; }
    AVStream* videoStream() const { return peer.formatContext()->streams[peer.videoStreamIdx()]; }
    std::int64_t indexTimestamp(int entry) const {
        return avformat_index_get_entry(videoStream(), entry)->timestamp;
    }
    int indexEntries() const { return avformat_index_get_entries_count(videoStream()); }

    MyCAOpenGLLayer engine;
    EngineTestPeer peer{engine};
};

// Fast seeking (the preference for slow machines) lands on key frames.
class FastSeeking : public Seeking {
protected:
    void SetUp() override { engine.setIsFastSeeking(true); }
};

TEST_F(FastSeeking, NearTheStartLandsOnTheFirstIndexEntryWithTheClockAtZero) {
    open("engine_sixty.mp4");
    ASSERT_GE(indexEntries(), 4);
    EXPECT_FALSE(engine.isUglyKeyframe());
    peer.setSampleCounts(static_cast<std::int64_t>(20.0 * kSampleRate));
    engine.setCurrentTimeSec(1.5, false);
    EXPECT_EQ(clock(), 0.0);
    EXPECT_EQ(peer.seekingMovieTimeSec(), 0.0);
    EXPECT_FALSE(peer.isSeekingVideo());
    const SharedPacket packet = peer.readVideoPacket();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->dts, indexTimestamp(0));
}

TEST_F(FastSeeking, FarApartKeyFramesAreMarkedAndTheStartStillLandsOnAKeyFrame) {
    open("engine_sparse_keys.mp4");
    EXPECT_TRUE(engine.isUglyKeyframe());
    engine.setCurrentTimeSec(1.0, false);
    EXPECT_EQ(clock(), 0.0);
    const SharedPacket packet = peer.readVideoPacket();
    ASSERT_TRUE(packet);
    EXPECT_TRUE(packet->flags & AV_PKT_FLAG_KEY);
    EXPECT_EQ(packet->dts, indexTimestamp(0));
}

TEST_F(FastSeeking, NearTheEndSetsTheClockTwoSecondsBeforeTheEnd) {
    open("engine_sixty.mp4");
    // Coming from later on, the seek goes backwards from the third entry from the end.
    peer.setSampleCounts(static_cast<std::int64_t>(59.9 * kSampleRate));
    engine.setCurrentTimeSec(59.5, false);
    const double expected = engine.fileDurationSec() + engine.startTimeSec() - 2.0;
    EXPECT_NEAR(clock(), expected, 1.0 / kSampleRate);
    EXPECT_DOUBLE_EQ(peer.seekingMovieTimeSec(), expected);
    const SharedPacket packet = peer.readVideoPacket();
    ASSERT_TRUE(packet);
    EXPECT_TRUE(packet->flags & AV_PKT_FLAG_KEY);
    EXPECT_LE(packet->dts, indexTimestamp(indexEntries() - 3));
    EXPECT_GT(packet->dts * av_q2d(videoStream()->time_base), expected - 2.5);
}

TEST_F(FastSeeking, NearTheEndOfAKeyFrameIndexLandsOnTheLastKeyFrameBeforeTheTarget) {
    open("engine_key_cues.mkv");
    engine.setCurrentTimeSec(15.0, false);  // the demuxer reads the cues at its first seek
    ASSERT_GE(indexEntries(), 4);
    peer.setSampleCounts(static_cast<std::int64_t>(29.9 * kSampleRate));
    engine.setCurrentTimeSec(29.5, false);
    EXPECT_NEAR(clock(), engine.fileDurationSec() + engine.startTimeSec() - 2.0, 1.0 / kSampleRate);
    // Not the third entry from the end (12 s), from where playback would go on.
    const SharedPacket packet = peer.readVideoPacket();
    ASSERT_TRUE(packet);
    EXPECT_TRUE(packet->flags & AV_PKT_FLAG_KEY);
    EXPECT_NEAR(packet->dts * av_q2d(videoStream()->time_base), 24.0, 0.1);
}

TEST_F(FastSeeking, FailedContainerSeeksRetryOneSecondEarlier) {
    open("engine_sparse_keys.mp4");  // key frames at 0, 12 and 24 s
    // Forward seeks past the last key frame fail until the target reaches it.
    engine.setCurrentTimeSec(26.0, false);
    EXPECT_DOUBLE_EQ(clock(), 24.0);
    const SharedPacket packet = peer.readVideoPacket();
    ASSERT_TRUE(packet);
    EXPECT_NEAR(packet->dts * av_q2d(videoStream()->time_base), 24.0, 0.001);
}

TEST_F(FastSeeking, PastTheLastKeyFrameTheMoviePlaysOnFromIt) {
    open("engine_key_cues.mkv");  // last key frame at 24 s
    // Forward seeks after it all fail; the clock goes five retries back.
    engine.setCurrentTimeSec(29.5, false);
    EXPECT_NEAR(clock(), 24.5, 1.0 / kSampleRate);
    const SharedPacket packet = peer.readVideoPacket();
    ASSERT_TRUE(packet) << "the container was left at its end";
    EXPECT_TRUE(packet->flags & AV_PKT_FLAG_KEY);
    EXPECT_NEAR(packet->dts * av_q2d(videoStream()->time_base), 24.0, 0.1);
}

// Key frames 10 s apart: targets between them, just before the last one
// (50 s), after it, and near the end; reached from before and from after.
TEST_F(Seeking, TheOnePictureShownIsThePictureAtTheTarget) {
    for (const char* name : {"engine_ramp_keys_ten.mp4", "engine_ramp_keys_ten.mkv"}) {
        open(name);
        const AVStream* video = videoStream();
        const double firstPictureSec = static_cast<double>(video->start_time) * av_q2d(video->time_base);
        for (const double target : {6.0, 7.52, 9.96, 33.3, 21.0, 49.93, 50.0, 55.0, 59.87, 0.6}) {
            engine.setCurrentTimeSec(target, true);
            SCOPED_TRACE(testing::Message() << name << " at " << target);
            EXPECT_NEAR(clock(), target, 1.0 / kSampleRate);
            const double shownSec = peer.seekingMovieTimeSec();
            EXPECT_NEAR(shownSec, target, kPictureSec / 2 + 1e-6);
            // The picture is the one its time says: decoded on to, not the key frame.
            const int expected = static_cast<int>(std::lround((shownSec - firstPictureSec) / kPictureSec)) % kRampCycle;
            EXPECT_EQ(keptRampPicture(), expected);
        }
    }
}

TEST_F(Seeking, TheSoundAfterASeekStartsAtTheTarget) {
    open("engine_ramp_keys_ten.mp4");
    engine.setCurrentTimeSec(27.3, true);
    peer.disposeOutputUnit();  // nothing plays the blocks away
    peer.setRateValue(1.0);
    peer.startPacketThread();
    peer.startSampleThread();
    ASSERT_TRUE(test_support::waitUntil([&] { return peer.sampleBlockCount(0) >= 20; }, 5000));
    peer.stopSampleThread();
    peer.stopPacketThread();
    const std::vector<SampleBlock> blocks = peer.sampleBlocks(0);
    ASSERT_FALSE(blocks.empty());
    EXPECT_NEAR(blocks.front().ptsSec, 27.3, 1.0 / kSampleRate);
    EXPECT_NEAR(clock(), 27.3, 1.0 / kSampleRate);
}

TEST_F(Seeking, ASeekWithoutThePictureDecodesOnToTheTargetBeforeQueueing) {
    open("engine_ramp_keys_ten.mp4");
    engine.setCurrentTimeSec(17.5, false);
    peer.disposeOutputUnit();
    peer.setRateValue(1.0);
    engine.restartTimers();  // the sample thread drops the sound before the target
    ASSERT_TRUE(test_support::waitUntil([&] { return peer.queuedBitmaps() >= 5; }, 10000));
    peer.stopPixelThread();
    peer.stopSampleThread();
    peer.stopPacketThread();
    const std::vector<double> times = peer.queuedBitmapTimes();
    ASSERT_FALSE(times.empty());
    EXPECT_GE(times.front(), 17.5 - kPictureSec);
    EXPECT_LE(times.front(), 17.5 + kPictureSec);
}

TEST_F(Seeking, ASoundThatStartsLateIsPrecededBySilenceFromTheFirstPicture) {
    open("engine_late_sound.mkv");  // pictures from 0 s, sound from 1.5 s
    EXPECT_NEAR(engine.startTimeSec(), 0.0, 1e-9);
    engine.setCurrentTimeSec(0.0, true);
    EXPECT_EQ(keptRampPicture(), 0);
    peer.disposeOutputUnit();
    peer.setRateValue(1.0);
    peer.startPacketThread();
    peer.startSampleThread();
    // 1.5 s of silence fills most of the 80 blocks the sample thread keeps.
    ASSERT_TRUE(test_support::waitUntil([&] { return peer.sampleBlockCount(0) >= 75; }, 5000));
    peer.stopSampleThread();
    peer.stopPacketThread();
    EXPECT_EQ(clock(), 0.0);
    const std::vector<SampleBlock> blocks = peer.sampleBlocks(0);
    ASSERT_FALSE(blocks.empty());
    EXPECT_NEAR(blocks.front().ptsSec, 0.0, 1e-9);
    auto isSilent = [](const SampleBlock& block) {
        return std::all_of(block.bytes->data(), block.bytes->data() + block.byteCount, [](std::uint8_t b) { return b == 0; });
    };
    const auto firstSound = std::find_if_not(blocks.begin(), blocks.end(), isSilent);
    ASSERT_NE(firstSound, blocks.end());
    EXPECT_NEAR(firstSound->ptsSec, 1.5, 0.05);
}

TEST_F(Seeking, WhilePausedOnePictureIsShownAtTheNewPosition) {
    open("engine_sixty.mp4");
    engine.setCurrentTimeSec(30.0, true);
    EXPECT_NEAR(clock(), 30.0, 1.0 / kSampleRate);
    EXPECT_NEAR(peer.seekingMovieTimeSec(), 30.0, 0.05);
    EXPECT_EQ(peer.keptBitmapSize(), std::make_pair(160.0f, 120.0f));
    EXPECT_TRUE(engine.isAsynchronous());
    EXPECT_GT(peer.audioPackets(), 0);  // audio from the target on waits for the sample thread
    EXPECT_EQ(peer.videoPackets(), 0);  // what the one picture used is dropped
    EXPECT_FALSE(peer.hasWorkers());
    EXPECT_FALSE(peer.hasHoldingArrays());
    engine.restartTimers();
    EXPECT_TRUE(peer.hasWorkers());
    EXPECT_TRUE(peer.hasHoldingArrays());
}

TEST_F(Seeking, PicturesDecodedBeforeTheSeeksPictureIsShownAreQueued) {
    open("engine_sixty.mp4");
    peer.setRateValue(1.0);
    engine.setCurrentTimeSec(30.0, true);
    // Playing on at once: the pixel thread decodes ahead while the presenter
    // has not yet taken the seek's picture.
    engine.restartTimers();
    EXPECT_TRUE(test_support::waitUntil([&] { return peer.queuedBitmaps() >= 15; }, 5000))
        << peer.queuedBitmaps() << " queued";
    EXPECT_TRUE(engine.canDrawInCGLContext(nullptr, QSize(160, 120)));  // the seek's picture
    EXPECT_FALSE(peer.isSeekingVideo());
    engine.cleanBeforeOpenFile();
}

TEST_F(Seeking, PacketThreadReadsNothingWhilePausedAndStopsAtTheAudioLimit) {
    open("engine_sixty.mp4");
    peer.startPacketThread();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(peer.videoPackets(), 0);
    EXPECT_EQ(peer.audioPackets(), 0);
    peer.setRateValue(1.0);
    ASSERT_TRUE(test_support::waitUntil([&] { return peer.audioPackets() >= 100; }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(peer.audioPackets(), 100);
    EXPECT_LT(peer.videoPackets(), 100);
    peer.stopPacketThread();
    EXPECT_FALSE(peer.hasWorkers());
}

TEST_F(Seeking, ManySeeksWithRestartsInBetween) {
    open("engine_sixty.mp4");
    std::mt19937 random(42);
    std::uniform_real_distribution<double> position(0.0, 62.0);
    engine.restartTimers();
    for (int i = 0; i < 200; ++i) {
        peer.setRateValue(i % 3 == 0 ? 0.0 : 1.0);
        const double t = position(random);
        engine.setCurrentTimeSec(t, i % 2 == 0);
        ASSERT_LE(clock(), std::max(t, 2.0) + 1e-6);
        ASSERT_GE(clock(), std::max(0.0, t - 5.0) - 1e-6);
        engine.restartTimers();
        std::this_thread::sleep_for(std::chrono::microseconds(500 * (i % 4)));
    }
    engine.cleanBeforeOpenFile();
    EXPECT_FALSE(peer.hasWorkers());
}

TEST_F(Seeking, FrameRateFallsBackWhenTheStreamGivesNoUsableRate) {
    open("engine_plain.mp4");
    AVStream* stream = videoStream();
    stream->avg_frame_rate = {0, 0};  // 0/0: not a number
    stream->r_frame_rate = {30, 1};
    EXPECT_DOUBLE_EQ(peer.videoFrameRate(), 30.0);
    stream->r_frame_rate = {30, 0};  // x/0: infinite
    EXPECT_DOUBLE_EQ(peer.videoFrameRate(), 25.0);
    engine.setCurrentTimeSec(1.0, true);  // the one-frame display still shows its picture
    EXPECT_EQ(peer.keptBitmapSize(), std::make_pair(160.0f, 120.0f));
}

TEST_F(Seeking, WithoutAMovieOnlyStopsAndEmpties) {
    engine.restartTimers();
    engine.setCurrentTimeSec(10.0, true);
    EXPECT_FALSE(peer.hasWorkers());
    EXPECT_EQ(peer.outputtedSampleCount(), 0);
}

}  // namespace
