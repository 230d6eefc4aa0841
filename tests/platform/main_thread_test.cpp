// Running work on the main thread from workers, waiting or not, and on the
// next turn of the event loop.
#include "platform/main_thread.h"
#include "tests/test_support.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

TEST(MainThread, AWorkerWaitsUntilTheWorkRanOnTheMainThread) {
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> ranBeforeReturn{false};
    std::thread worker([&] {
        EXPECT_FALSE(isMainThread());
        performOnMainThread([&] { ranOnMain = isMainThread(); }, true);
        // Copied directly after the call returns, so it is true only if the work had already run
        // by then.
        ranBeforeReturn = ranOnMain.load();
        returned = true;
    });
    // The main thread has to keep running events here. Joining at once would deadlock, with the
    // worker waiting for the main thread and the main thread for the worker.
    EXPECT_TRUE(test_support::waitUntil([&] { return returned.load(); }, 5000));
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(ranBeforeReturn);
}

TEST(MainThread, AnExceptionOfWaitedWorkReachesTheWorker) {
    std::atomic<bool> caught{false};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        try {
            // The exception is thrown on the main thread but must surface from this call in the
            // worker, where the catch below records it.
            performOnMainThread([] { throw std::runtime_error("no window"); }, true);
        } catch (const std::runtime_error&) {
            caught = true;
        }
        returned = true;
    });
    EXPECT_TRUE(test_support::waitUntil([&] { return returned.load(); }, 5000));
    worker.join();
    EXPECT_TRUE(caught);
}

TEST(MainThread, AWorkerThatDoesNotWaitReturnsFirst) {
    std::atomic<bool> ran{false};
    // Starts as true, so only the worker's copy of a still unset flag can make it false.
    std::atomic<bool> ranWhenReturned{true};
    std::thread worker([&] {
        performOnMainThread([&] { ran = true; }, false);
        ranWhenReturned = ran.load();
    });
    worker.join();  // the main thread runs no events meanwhile
    EXPECT_FALSE(ranWhenReturned);
    EXPECT_TRUE(test_support::waitUntil([&] { return ran.load(); }, 5000));
}

TEST(MainThread, OnTheMainThreadItRunsAtOnceEvenWhenWaiting) {
    ASSERT_TRUE(isMainThread());
    for (bool wait : {true, false}) {
        bool ran = false;
        // Queuing the work and waiting for it here would block the very thread that has to run it,
        // so it runs inside the call for both values of wait.
        performOnMainThread([&] { ran = true; }, wait);
        EXPECT_TRUE(ran) << wait;
    }
}

// "now" is appended last in the source but comes first in the list, because the queued work runs
// only once waitUntil lets the event loop turn. The wait for three entries also keeps the captured
// list alive until both have run.
TEST(MainThread, NextTurnRunsAfterTheCurrentWorkInOrder) {
    QStringList order;
    performOnNextTurn([&] { order << QStringLiteral("first"); });
    performOnNextTurn([&] { order << QStringLiteral("second"); });
    order << QStringLiteral("now");
    EXPECT_TRUE(test_support::waitUntil([&] { return order.size() == 3; }, 5000));
    EXPECT_EQ(order, (QStringList{QStringLiteral("now"), QStringLiteral("first"), QStringLiteral("second")}));
}

}  // namespace
