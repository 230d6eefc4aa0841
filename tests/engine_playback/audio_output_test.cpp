// The headless unit's pacing, start and stop, and the saturating volume.
#include "platform/audio_output_unit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Checks volume scaling on plain sample arrays, then runs headless units through initialize, start
// and stop. The callbacks run while the test thread sleeps, so they report through atomics that
// the test reads afterwards. A unit keeps a callback that points at its Counter, so the Counter is
// declared first and outlives the unit.
TEST(AudioVolume, SaturatesInsteadOfWrapping) {
    int16_t s16[3] = {20000, -20000, 100};
    // The format reads rate, channels, bytes per sample, float or not. The count is in samples,
    // not frames: all three values change although the format has two channels.
    applyVolume(s16, 3, {48000, 2, 2, false}, 5.0f);
    EXPECT_EQ(s16[0], 32767);
    EXPECT_EQ(s16[1], -32768);
    EXPECT_EQ(s16[2], 500);
    int32_t s32[2] = {2000000000, -2000000000};
    applyVolume(s32, 2, {48000, 2, 4, false}, 2.0f);
    EXPECT_EQ(s32[0], 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    EXPECT_EQ(s32[1], -2147483647 - 1);
    float f[3] = {0.5f, -0.5f, 0.1f};
    applyVolume(f, 3, {48000, 2, 4, true}, 3.0f);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[1], -1.0f);
    EXPECT_FLOAT_EQ(f[2], 0.3f);
    int16_t quiet[1] = {1000};
    applyVolume(quiet, 1, {48000, 2, 2, false}, 0.0f);
    EXPECT_EQ(quiet[0], 0);
}

struct Counter {
    std::atomic<long> frames{0};
    std::atomic<int> buffers{0};
    AudioRenderCallback callback() {
        return [this](int n, AudioBufferList& list) {
            frames += n;
            // Overwritten on each call, so it holds the buffer count of the latest one.
            buffers = list.count;
            return 0;
        };
    }
};

TEST(HeadlessAudioOutput, PullsInRealTimeOnlyWhileStarted) {
    Counter counter;
    auto unit = makeHeadlessAudioOutputUnit();
    ASSERT_TRUE(unit->initialize({8000, 6, 4, true}, counter.callback()));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(counter.frames.load(), 0);  // built, not started
    const auto started = std::chrono::steady_clock::now();
    unit->start();
    std::this_thread::sleep_for(500ms);
    unit->stop();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Half a second at 8000 Hz is about 4000 frames, so the band runs from about 2000 to 6000 plus
    // one callback.
    const long pulled = counter.frames.load();
    // Paced by the clock, not as fast as it can: within a generous band of real time.
    EXPECT_GT(pulled, 0.5 * 8000 * seconds);
    EXPECT_LT(pulled, 1.5 * 8000 * seconds + unit->framesPerCallback());
    EXPECT_EQ(counter.buffers.load(), 6);  // one buffer per source channel
    std::this_thread::sleep_for(100ms);
    // Allows one callback that was already under way when stop() was called.
    EXPECT_LE(counter.frames.load(), pulled + unit->framesPerCallback());
}

TEST(HeadlessAudioOutput, StopFromInsideTheCallbackDoesNotDeadlock) {
    std::atomic<int> calls{0};
    auto unit = makeHeadlessAudioOutputUnit();
    AudioOutputUnit* raw = unit.get();
    ASSERT_TRUE(unit->initialize({48000, 2, 2, false}, [&](int, AudioBufferList&) {
        ++calls;
        raw->stop();
        return 0;
    }));
    unit->start();
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(unit->isRunning());
    unit->start();  // and it can be started again
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(calls.load(), 2);
}

TEST(AudioOutputFactory, HeadlessWhenAsked) {
    // Set before the factory call, and it stays set for the rest of the process.
    qputenv("ZEMBRIX_AUDIO", "headless");
    Counter counter;
    auto unit = makeAudioOutputUnit({44100, 2, 2, false}, counter.callback());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->backEndName(), "headless");
    EXPECT_EQ(unit->deviceChannels(), 2);
}

}  // namespace
