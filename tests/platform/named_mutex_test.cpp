// The lock-order checker (compiled in for this test): a lock taken while the
// thread holds one of a later rank aborts naming both; orders that are allowed
// pass, and the record of held locks follows releases exactly.
#include "platform/named_mutex.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#ifndef ZEMBRIX_LOCK_ORDER_CHECK
#error "this test needs the lock-order checker compiled in"
#endif

namespace {

class LockOrderDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    NamedMutex seeking{"seekingMutex", lock_rank::seeking};
    NamedMutex reset{"resetMutex", lock_rank::reset};
    NamedMutex movie{"movieMutex", lock_rank::movie};
    NamedMutex changeAudio{"changeAudioMutex", lock_rank::changeAudio};
    NamedMutex seek{"seekMutex", lock_rank::seek};
    NamedMutex packetQueue{"packetQueueMutex", lock_rank::queue};
    NamedMutex sampleQueue{"sampleDataQueueMutex", lock_rank::queue};
};

TEST_F(LockOrderDeathTest, AnOuterLockTakenInsideAnInnerOneAbortsNamingBoth) {
    EXPECT_DEATH(
        {
            std::lock_guard inner(movie);
            std::lock_guard outer(seeking);
        },
        "'seekingMutex' taken while holding 'movieMutex'");
}

TEST_F(LockOrderDeathTest, ReleasingTheOuterLockFirstStillLeavesTheInnerOneHeld) {
    EXPECT_DEATH(
        {
            seeking.lock();
            movie.lock();
            seeking.unlock();
            std::lock_guard again(reset);
        },
        "'resetMutex' taken while holding 'movieMutex'");
}

TEST_F(LockOrderDeathTest, AReenteredLockStaysHeldUntilItsLastRelease) {
    EXPECT_DEATH(
        {
            movie.lock();
            movie.lock();
            movie.unlock();
            std::lock_guard outer(seeking);
        },
        "'seekingMutex' taken while holding 'movieMutex'");
}

TEST_F(LockOrderDeathTest, AllowedOrdersPass) {
    {
        std::lock_guard a(seeking);
        std::lock_guard b(movie);
        std::lock_guard c(changeAudio);
        std::lock_guard d(seek);
        std::lock_guard e(packetQueue);
        std::lock_guard reentered(movie);  // re-entering a held lock never deadlocks
    }
    {
        // Locks of one rank are not ordered against each other.
        std::lock_guard a(packetQueue);
        std::lock_guard b(sampleQueue);
    }
    {
        // A release forgets the lock: a later outer lock is fine once it is gone.
        std::unique_lock inner(seek);
        inner.unlock();
        std::lock_guard outer(changeAudio);
    }
    {
        // A try never blocks, so it cannot deadlock.
        std::lock_guard inner(sampleQueue);
        std::unique_lock outer(movie, std::try_to_lock);
        EXPECT_TRUE(outer.owns_lock());
    }
    SUCCEED();
}

TEST_F(LockOrderDeathTest, LocksHeldByAnotherThreadDoNotConstrainThisOne) {
    std::mutex gate;
    std::unique_lock closed(gate);
    std::thread holder([&] {
        std::lock_guard inner(seek);
        std::lock_guard wait(gate);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard outer(changeAudio);
    }
    closed.unlock();
    holder.join();
}

}  // namespace
