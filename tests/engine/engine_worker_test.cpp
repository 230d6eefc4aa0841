// Worker threads: sleeping until notified, cooperative cancel, the bounded
// stop, and a worker that is given up never touching what it shares with the
// engine afterwards.
#include "engine/engine_worker.h"
#include "engine/ffmpeg_handles.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// What a worker body shares with the engine in these tests.
struct EngineSide {
    NamedMutex threadMutex{"testThread", lock_rank::threadLifetime};
    std::atomic<int> passes{0};
    std::atomic<bool> touchedAfterGivingUp{false};
    std::shared_ptr<WorkerWakeUp> wakeUp = std::make_shared<WorkerWakeUp>();
};

constexpr int kWaitMs = 20000;
// Long enough for a polling worker to have run many passes.
constexpr int kQuietMs = 300;

// An idle worker runs no pass until it is notified, and one more for each
// notify; a stop wakes it and ends the thread.
TEST(WorkerThread, AnIdleWorkerSleepsUntilNotifiedOrStopped) {
    EngineSide side;
    WorkerThread thread(side.threadMutex, side.wakeUp, [&side](EngineWorker& worker) {
        worker.runLoop([&side] {
            ++side.passes;
            return WorkerPass::Idle;
        });
    });
    ASSERT_TRUE(test_support::waitUntil([&] { return side.passes.load() == 1; }, kWaitMs));
    EXPECT_TRUE(test_support::holdsFor([&] { return side.passes.load() == 1; }, kQuietMs));
    for (int notified = 1; notified <= 3; ++notified) {
        side.wakeUp->notify();
        ASSERT_TRUE(test_support::waitUntil([&] { return side.passes.load() == 1 + notified; }, kWaitMs));
    }
    EXPECT_EQ(thread.stop(), WorkerThread::StopOutcome::Finished);
    EXPECT_TRUE(thread.hasFinished());
    EXPECT_EQ(side.passes.load(), 4);  // the stop woke it to end, not to run a pass
}

// A notify that lands while the pass runs, after its look, is not lost: the
// sleep after that pass ends at once.
TEST(WorkerThread, ANotifyDuringThePassEndsTheSleepAfterIt) {
    EngineSide side;
    WorkerThread thread(side.threadMutex, side.wakeUp, [&side](EngineWorker& worker) {
        worker.runLoop([&side] {
            if (++side.passes == 1) side.wakeUp->notify();
            return WorkerPass::Idle;
        });
    });
    EXPECT_TRUE(test_support::waitUntil([&] { return side.passes.load() == 2; }, kWaitMs));
    thread.stop();
}

// A pass that waits for time rather than for another thread bounds its sleep.
TEST(WorkerThread, ABoundedSleepEndsWithoutANotify) {
    EngineSide side;
    WorkerThread thread(side.threadMutex, side.wakeUp, [&side](EngineWorker& worker) {
        worker.runLoop([&] {
            if (++side.passes == 1) worker.limitNextSleep(std::chrono::milliseconds(1));
            return WorkerPass::Idle;
        });
    });
    EXPECT_TRUE(test_support::waitUntil([&] { return side.passes.load() == 2; }, kWaitMs));
    EXPECT_TRUE(test_support::holdsFor([&] { return side.passes.load() == 2; }, kQuietMs));  // the bound held once
    thread.stop();
}

TEST(WorkerThread, PassesRunHoldingTheThreadLock) {
    EngineSide side;
    std::atomic<bool> lockWasFree{false};
    WorkerThread thread(side.threadMutex, side.wakeUp, [&](EngineWorker& worker) {
        worker.runLoop([&] {
            std::thread other([&] {
                if (side.threadMutex.try_lock()) {
                    lockWasFree.store(true);
                    side.threadMutex.unlock();
                }
            });
            other.join();
            ++side.passes;
            return side.passes.load() < 2 ? WorkerPass::Again : WorkerPass::Idle;
        });
    });
    ASSERT_TRUE(test_support::waitUntil([&] { return side.passes.load() >= 2; }, kWaitMs));
    thread.stop();
    EXPECT_FALSE(lockWasFree.load());
}

TEST(WorkerThread, AWorkerBusyPastTheBoundIsGivenUpAndTouchesNothingAfter) {
    auto side = std::make_shared<EngineSide>();
    std::atomic<bool> inBlockingCall{false};
    auto thread = std::make_unique<WorkerThread>(side->threadMutex, side->wakeUp, [side, &inBlockingCall](EngineWorker& worker) {
        worker.runLoop([&] {
            const bool resumed = worker.unleased([&] {
                inBlockingCall.store(true);
                std::this_thread::sleep_for(kStopWaitBound + std::chrono::seconds(1));
            });
            if (resumed) side->touchedAfterGivingUp.store(true);
            return WorkerPass::Again;
        });
    });
    ASSERT_TRUE(test_support::waitUntil([&] { return inBlockingCall.load(); }, 5000));
    EXPECT_EQ(thread->stop(), WorkerThread::StopOutcome::GivenUp);
    EXPECT_FALSE(thread->hasFinished());
    ASSERT_TRUE(test_support::waitUntil([&] { return thread->hasFinished(); }, 5000));
    EXPECT_FALSE(side->touchedAfterGivingUp.load());
    EXPECT_TRUE(side->threadMutex.try_lock());  // the given-up worker let go of it
    side->threadMutex.unlock();
}

TEST(ReadInterrupt, EndsReadsUntilLifted) {
    int error = 0;
    const FormatContextRef container = openFormatContext(test_support::mediaPath("engine_plain.mp4"), &error);
    ASSERT_TRUE(container) << error;
    ASSERT_GE(avformat_find_stream_info(container.get(), nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    requestReadInterrupt(container, true);
    // Reads from the demuxer's buffer may still succeed; reaching the file may not.
    int result = 0;
    for (int i = 0; i < 10000 && result >= 0; ++i) {
        result = av_read_frame(container.get(), packet);
        av_packet_unref(packet);
    }
    EXPECT_EQ(result, AVERROR_EXIT);
    requestReadInterrupt(container, false);
    ASSERT_GE(av_seek_frame(container.get(), 0, 0, AVSEEK_FLAG_BACKWARD), 0);
    EXPECT_GE(av_read_frame(container.get(), packet), 0);
    av_packet_free(&packet);
}

}  // namespace
