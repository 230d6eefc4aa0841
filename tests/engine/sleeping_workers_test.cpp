// Workers with nothing to do sleep until something changes: a paused engine
// reads, decodes and wakes nothing, and playing, a seek and a close each wake
// the three workers at once (a worker that slept through a stop would be
// given up after the stop's bound, and the engine would let go of the movie).
#include "engine/my_caopengl_layer.h"
#include "tests/engine/engine_test_peer.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

namespace {

using test_support::holdsFor;
using test_support::waitUntil;

constexpr int kWaitMs = 20000;
// A window in which workers that polled every 10 ms would wake about a
// hundred times between them.
constexpr int kQuietMs = 400;
// Wake-ups a sleeping engine may still see in that window (none is expected).
constexpr std::uint64_t kStrayWakeUps = 3;

// What the workers have produced, and how often they woke.
struct Progress {
    std::int32_t packets = 0;
    std::int32_t bitmaps = 0;
    std::int32_t blocks = 0;
    std::uint64_t wakeUps = 0;
};

Progress progressOf(const EngineTestPeer& peer) {
    return {peer.videoPackets() + peer.audioPackets(), peer.queuedBitmaps(), peer.sampleBlockCount(0),
            peer.workerWakeUps()};
}

// Whether, within the wait, a window of kQuietMs passes in which the workers
// produce nothing and hardly wake (what a pass under way when the pause came
// still does is let through first).
bool goesQuiet(const EngineTestPeer& peer) {
    return waitUntil(
        [&] {
            const Progress before = progressOf(peer);
            return holdsFor(
                [&] {
                    const Progress now = progressOf(peer);
                    return now.packets == before.packets && now.bitmaps == before.bitmaps &&
                           now.blocks == before.blocks && now.wakeUps - before.wakeUps <= kStrayWakeUps;
                },
                kQuietMs);
        },
        kWaitMs);
}

bool isPlaying(const EngineTestPeer& peer) { return peer.queuedBitmaps() > 0 && peer.sampleBlockCount(0) > 0; }

TEST(SleepingWorkers, APausedEngineSleepsAndWakesOnPlaySeekAndClose) {
    MyCAOpenGLLayer engine;
    EngineTestPeer peer(engine);
    ASSERT_EQ(engine.openMovieFile(test_support::mediaPath("engine_seventy.mp4")), QLatin1String("+1000"));
    ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));  // the workers start paused

    const Progress opened = progressOf(peer);
    EXPECT_TRUE(goesQuiet(peer));
    EXPECT_EQ(progressOf(peer).packets, opened.packets);  // nothing is read while paused

    engine.setRate(1.0);
    EXPECT_TRUE(waitUntil([&] { return isPlaying(peer); }, kWaitMs));
    engine.setRate(0.0);
    EXPECT_TRUE(goesQuiet(peer));

    engine.setCurrentTimeSec(30.0, true);  // stops the sleeping workers
    EXPECT_FALSE(peer.hasWorkers());
    ASSERT_TRUE(peer.hasFormatContext());  // none was given up
    engine.restartTimers();
    EXPECT_TRUE(goesQuiet(peer));
    engine.setRate(1.0);
    EXPECT_TRUE(waitUntil([&] { return isPlaying(peer); }, kWaitMs));
    EXPECT_GE(engine.currentTimeSec() - engine.startTimeSec(), 30.0 - 1.0);

    engine.setRate(0.0);
    ASSERT_TRUE(goesQuiet(peer));
    engine.cleanBeforeOpenFile();
    EXPECT_FALSE(peer.hasWorkers());
    EXPECT_FALSE(peer.hasCodecContexts());
}

}  // namespace
