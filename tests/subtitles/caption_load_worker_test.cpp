/*
 * Runs a caption load worker with real threads and checks which loads reach the deliver callback,
 * on which thread, and when their sets are freed. A test gives the worker a set named by its font,
 * an open step and the recorder, which notes the name and the thread of the call. HeldOpen keeps
 * an open blocked, so a test can start, abandon or destroy while it runs. Weak pointers show when
 * a set is let go, since they do not keep it alive.
 */
#include "subtitles/caption_load_worker.h"
#include "subtitles/my_subtitle.h"

#include "tests/test_support.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

namespace {

// Generous: a loaded machine still opens an empty set in far less.
constexpr int kWaitMs = 20000;

// A set told apart by its font name.
std::shared_ptr<MySubtitle> namedSet(const QString& name) {
    auto set = std::make_shared<MySubtitle>();
    set->setFNamePF(name);
    return set;
}

// An open that waits until the test lets it go, and says when it has begun.
struct HeldOpen {
    std::promise<void> begun;
    std::promise<void> go;
    std::shared_future<void> goSignal = go.get_future().share();

    // Declare it before the worker: the worker's end waits for the open it holds.
    CaptionLoadWorker::Open open() {
        // The gate is copied into the callable, but begun is reached through this, so the object
        // has to outlive the open. A promise can be set only once, so one HeldOpen serves one
        // load.
        return [this, gate = goSignal](MySubtitle&) {
            begun.set_value();
            gate.wait();
        };
    }
};

class CaptionLoadWorkerTest : public ::testing::Test {
protected:
    CaptionLoadWorker::Deliver recorder() {
        // Both lists grow together and the name goes last, so once waitForDeliveries counts a
        // name, its thread check is there too.
        return [this](std::shared_ptr<MySubtitle> set) {
            deliveredOnMain.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
            delivered.push_back(set ? set->fnamePF() : QString());
        };
    }
    bool waitForDeliveries(std::size_t count) {
        return test_support::waitUntil([&] { return delivered.size() >= count; }, kWaitMs);
    }

    std::vector<QString> delivered;
    std::vector<bool> deliveredOnMain;
};

TEST_F(CaptionLoadWorkerTest, OpensOnTheWorkerAndDeliversOnTheMainThread) {
    CaptionLoadWorker worker;
    // Starts as true so that an open that never ran fails the check below; atomic because the open
    // writes it from another thread.
    std::atomic<bool> openedOnMain{true};
    worker.start(namedSet(QStringLiteral("A")),
                 [&](MySubtitle& set) {
                     openedOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
                     set.setSizePF(0.5f);
                 },
                 recorder());
    // Delivery needs the main thread, which is busy here, so the load cannot have been handed over
    // yet.
    EXPECT_TRUE(worker.isLoading());
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_EQ(delivered, (std::vector<QString>{QStringLiteral("A")}));
    EXPECT_EQ(deliveredOnMain, (std::vector<bool>{true}));
    EXPECT_FALSE(openedOnMain);
    EXPECT_FALSE(worker.isLoading());
}

TEST_F(CaptionLoadWorkerTest, AResultThatArrivesAfterANewerStartIsDroppedAndFreed) {
    HeldOpen held;
    CaptionLoadWorker worker;
    auto stale = namedSet(QStringLiteral("old movie"));
    std::weak_ptr<MySubtitle> staleAlive = stale;
    // Moved in, so the test keeps no strong reference and expiry shows that the worker's side has
    // dropped the set.
    worker.start(std::move(stale), held.open(), recorder());
    held.begun.get_future().wait();  // the old load is under way
    worker.start(namedSet(QStringLiteral("new movie")), [](MySubtitle&) {}, recorder());
    held.go.set_value();
    ASSERT_TRUE(waitForDeliveries(1));
    // Let any late hand-over of the old load reach the main thread.
    EXPECT_TRUE(test_support::waitUntil([&] { return staleAlive.expired(); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, (std::vector<QString>{QStringLiteral("new movie")}));
}

TEST_F(CaptionLoadWorkerTest, ANewerLoadIsNotHeldUpByAnOlderOneUnderWay) {
    HeldOpen held;
    CaptionLoadWorker worker;
    worker.start(namedSet(QStringLiteral("first")), held.open(), recorder());
    held.begun.get_future().wait();
    worker.start(namedSet(QStringLiteral("second")), [](MySubtitle&) {}, recorder());
    // The main thread goes straight from one start to the next, so the second load is overtaken
    // before it can be delivered, even if its open is already done.
    worker.start(namedSet(QStringLiteral("third")), [](MySubtitle&) {}, recorder());
    // The first is still held: only the latest comes back.
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_EQ(delivered, (std::vector<QString>{QStringLiteral("third")}));
    EXPECT_FALSE(worker.isLoading());
    // The worker's destructor waits for the held open, so the gate must be opened before the scope
    // ends.
    held.go.set_value();
}

TEST_F(CaptionLoadWorkerTest, AnAbandonedLoadIsNeverDelivered) {
    HeldOpen held;
    CaptionLoadWorker worker;
    auto set = namedSet(QStringLiteral("abandoned"));
    std::weak_ptr<MySubtitle> alive = set;
    worker.start(std::move(set), held.open(), recorder());
    held.begun.get_future().wait();
    worker.abandon();
    EXPECT_FALSE(worker.isLoading());
    held.go.set_value();
    EXPECT_TRUE(test_support::waitUntil([&] { return alive.expired(); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(CaptionLoadWorkerTest, ReleasedSetsAreFreedAndTheWorkerWaitsForTheLoadUnderWayWhenDestroyed) {
    std::weak_ptr<MySubtitle> released;
    std::weak_ptr<MySubtitle> underWay;
    HeldOpen held;
    // Declared outside the block so that it outlives the worker: it opens the gate while the main
    // thread is held in the destructor.
    std::thread letGo;
    {
        CaptionLoadWorker worker;
        auto set = namedSet(QStringLiteral("done with"));
        released = set;
        worker.release(std::move(set));
        EXPECT_TRUE(test_support::waitUntil([&] { return released.expired(); }, kWaitMs));
        auto loading = namedSet(QStringLiteral("under way"));
        underWay = loading;
        worker.start(std::move(loading), held.open(), recorder());
        held.begun.get_future().wait();
        // Let the load end, most likely once the destructor waits for it.
        letGo = std::thread([&] {
            QThread::msleep(50);
            held.go.set_value();
        });
    }
    letGo.join();
    // There is no wait here: the destructor has returned, so the set must already be gone.
    EXPECT_TRUE(underWay.expired());
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.empty());
}

}  // namespace
