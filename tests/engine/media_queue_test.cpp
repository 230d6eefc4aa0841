// The queue shape (read ahead, drop what was read, empty), the time-ordered
// insert, the two-ended stack, and one producer with one consumer per queue.
#include "engine/media_queue.h"
#include "engine/my_caopengl_layer.h"
#include "tests/engine/engine_test_peer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

// Runs the queue and the stack first on one thread, where each result can be predicted, then with
// a producer thread against the consuming test thread. The single-threaded cases pin down the read
// cursor: get hands out the next node and leaves it in place, and remove later drops what was
// handed out. Two cases reach the engine's own packet and sample queues through EngineTestPeer.
// The stress cases number their payloads, so a lost, repeated or reordered one shows as a wrong
// value at its position.
NamedMutex testLock{"testQueue", lock_rank::queue};

// Reads from the cursor to the end, so values handed out earlier are missing from the result. The
// nodes stay in the queue until a remove.
std::vector<int> drainValues(MediaQueue<int>& queue) {
    std::vector<int> values;
    int value = 0;
    while (queue.get(value)) values.push_back(value);
    return values;
}

TEST(MediaQueue, EmptyQueueAnswersNoAndANewNodeIsReadAfterTheLast) {
    MediaQueue<int> queue(testLock);
    int value = 0;
    EXPECT_FALSE(queue.get(value));
    queue.add(1);
    ASSERT_TRUE(queue.get(value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(queue.get(value));  // everything handed out
    queue.add(2);
    ASSERT_TRUE(queue.get(value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(queue.count(), 2);  // reading removes nothing
}

TEST(MediaQueue, RemoveWithNothingReadEmptiesTheQueue) {
    MediaQueue<int> queue(testLock);
    for (int i = 0; i < 4; ++i) queue.add(i);
    // No get has run, so there is no last-read node to stop at and all four go.
    queue.remove();
    EXPECT_EQ(queue.count(), 0);
    int value = 0;
    EXPECT_FALSE(queue.get(value));
}

TEST(MediaQueue, RemoveDropsEverythingReadAndLeavesTheRestUnread) {
    MediaQueue<int> queue(testLock);
    for (int i = 1; i <= 4; ++i) queue.add(i);
    int value = 0;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(queue.get(value));
    // 1, 2 and 3 have been handed out and go; 4 must still count as unread, or the drain below
    // would find nothing.
    queue.remove();
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(drainValues(queue), std::vector<int>{4});
}

TEST(MediaQueue, ResetReadCursorReadsFromTheOldestAgain) {
    MediaQueue<int> queue(testLock);
    queue.add(7);
    queue.add(8);
    int value = 0;
    ASSERT_TRUE(queue.get(value));
    // Only the cursor moves. 7 was read but never removed, so it comes a second time.
    queue.resetReadCursor();
    EXPECT_EQ(drainValues(queue), (std::vector<int>{7, 8}));
}

TEST(MediaQueue, InsertByTimeKeepsEqualTimesInArrivalOrder) {
    NamedMutex lock{"holding", lock_rank::queue};
    MediaQueue<TimedPicture> queue(lock);
    std::vector<Picture> pictures;
    // The queue grows as 5, then 3 5, then 3 5 9, then 3 3 5 9. The pictures are kept aside
    // because only their identity can tell the two equal times apart.
    for (double time : {5.0, 3.0, 9.0, 3.0}) {
        pictures.push_back(makeSharedFrame());
        queue.insertSorted({pictures.back(), time}, [](const TimedPicture& node) { return node.pts; });
    }
    std::vector<double> times;
    std::vector<Picture> order;
    TimedPicture node;
    while (queue.get(node)) {
        times.push_back(node.pts);
        order.push_back(node.picture);
    }
    EXPECT_EQ(times, (std::vector<double>{3.0, 3.0, 5.0, 9.0}));
    EXPECT_EQ(order[0], pictures[1]);
    EXPECT_EQ(order[1], pictures[3]);  // the later 3 comes second
}

TEST(MediaQueue, InsertBeforeTheCursorKeepsTheCursorOnItsNode) {
    MediaQueue<int> queue(testLock);
    const auto key = [](int v) { return static_cast<double>(v); };
    queue.add(5);
    queue.add(9);
    int value = 0;
    ASSERT_TRUE(queue.get(value));  // 5 handed out
    // 3 sorts in front of 5, which was already handed out. The cursor stays on 5, so the next get
    // gives 9 and 3 is never read.
    queue.insertSorted(3, key);
    ASSERT_TRUE(queue.get(value));
    EXPECT_EQ(value, 9);
    queue.remove();  // drops 3 and 5 along with 9
    EXPECT_EQ(queue.count(), 0);
}

TEST(PictureStack, PushPopAtBothEnds) {
    NamedMutex lock{"stack", lock_rank::queue};
    PictureStack stack(lock);
    Picture out;
    stack.popTop();  // popping an empty stack does nothing
    EXPECT_FALSE(stack.top(out));
    const Picture first = makeSharedFrame();
    const Picture second = makeSharedFrame();
    const Picture third = makeSharedFrame();
    stack.push(first);
    stack.push(second);
    stack.push(third);
    ASSERT_TRUE(stack.top(out));
    EXPECT_EQ(out, third);
    ASSERT_TRUE(stack.bottom(out));
    EXPECT_EQ(out, first);
    stack.popBottom();
    ASSERT_TRUE(stack.bottom(out));
    EXPECT_EQ(out, second);
    // The first picture is gone, so this takes the third and leaves the second as both top and
    // bottom.
    stack.popTop();
    ASSERT_TRUE(stack.top(out));
    EXPECT_EQ(out, second);
    stack.popTop();  // the only node
    EXPECT_EQ(stack.count(), 0);
    EXPECT_FALSE(stack.top(out));
    EXPECT_FALSE(stack.bottom(out));
}

TEST(EngineQueues, PacketQueueTakesOverTheDataAndAGetKeepsItAliveAfterRemoval) {
    MyCAOpenGLLayer engine;
    AVPacket* packet = av_packet_alloc();
    ASSERT_EQ(av_new_packet(packet, 16), 0);
    std::memset(packet->data, 0x5A, 16);
    EngineTestPeer peer(engine);
    peer.addVideoPacket(packet);
    EXPECT_EQ(packet->data, nullptr);  // taken over
    // Frees only the emptied packet struct; the 16 bytes now belong to the queue's packet.
    av_packet_free(&packet);
    SharedPacket got;
    ASSERT_TRUE(peer.getVideoPacket(got));
    // The get above moved the cursor onto this packet, so remove drops it from the queue while got
    // still holds a reference.
    peer.removeVideoPacket();
    EXPECT_EQ(peer.videoPackets(), 0);
    ASSERT_EQ(got->size, 16);
    EXPECT_EQ(got->data[15], 0x5A);  // still owned by the reader
}

TEST(EngineQueues, EmptyingSampleChannelZeroResetsTheClockEvenWhenEmpty) {
    MyCAOpenGLLayer engine;
    EngineTestPeer peer(engine);
    // A count other than zero makes the reset visible. The only block goes to channel 1, so
    // channel 0 is empty when it is emptied.
    peer.setSampleCounts(480000);
    peer.addSampleData(makeBytes(4), 4, 1.0, 1);
    peer.removeAllSampleDatasForChannel(0);
    EXPECT_EQ(peer.outputtedSampleCount(), 0);
    EXPECT_EQ(peer.readedSampleCount(), 0);
    SharedBytes bytes;
    std::int32_t count = 0;
    double time = 0.0;
    EXPECT_TRUE(peer.getSampleData(bytes, count, time, 1));  // other channels untouched
}

// One producer and one consumer on one queue: the consumer reads ahead a few
// nodes at a time and drops them; every payload must arrive once, in order.
template <typename Payload, typename Make, typename Sequence>
void runProducerConsumer(Make make, Sequence sequenceOf) {
    NamedMutex lock{"stress", lock_rank::queue};
    MediaQueue<Payload> queue(lock);
    constexpr int kItems = 60000;
    std::atomic<bool> producerDone{false};
    std::thread producer([&] {
        for (int i = 0; i < kItems; ++i) {
            queue.add(make(i));
            // A soft brake, not a limit: the producer gives up its time slice but adds the next
            // item whatever the count is.
            if (queue.count() > 500) std::this_thread::yield();
        }
        // Set after the last add, so a consumer that sees it and then an empty queue can stop
        // instead of waiting forever for a lost payload.
        producerDone.store(true);
    });
    std::vector<int> received;
    received.reserve(kItems);
    // The fixed seed repeats the same batch sizes, 1 to 3, on each run; only the thread timing
    // varies.
    std::mt19937 random(7);
    while (static_cast<int>(received.size()) < kItems) {
        const int batch = 1 + static_cast<int>(random() % 3);
        int got = 0;
        Payload payload{};
        // The batch size is tested before get. The other way round, one get too many would move
        // the cursor and the remove below would drop a payload that was never recorded.
        while (got < batch && queue.get(payload)) {
            received.push_back(sequenceOf(payload));
            ++got;
        }
        // Skipped when nothing was read, because remove would then empty the queue and throw away
        // what the producer had just added.
        if (got > 0) queue.remove();
        else if (producerDone.load() && queue.count() == 0) break;
    }
    // Joined before the assertions, since a failing ASSERT returns at once and destroying a
    // joinable std::thread ends the program.
    producer.join();
    ASSERT_EQ(static_cast<int>(received.size()), kItems);
    for (int i = 0; i < kItems; ++i) ASSERT_EQ(received[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(queue.count(), 0);
}

TEST(MediaQueueStress, PacketsArriveOnceInOrder) {
    runProducerConsumer<SharedPacket>(
        [](int i) {
            SharedPacket packet = makeSharedPacket();
            av_new_packet(packet.get(), 8);
            packet->pts = i;
            return packet;
        },
        [](const SharedPacket& packet) { return static_cast<int>(packet->pts); });
}

TEST(MediaQueueStress, BitmapsArriveOnceInOrder) {
    runProducerConsumer<TimedBitmap>(
        [](int i) {
            // The number is stored in the bitmap's bytes and read back from there, so the check
            // covers the shared buffer and not just the node's time.
            TimedBitmap bitmap{makeBytes(sizeof(int)), static_cast<double>(i), 2, 2};
            std::memcpy(bitmap.bytes->data(), &i, sizeof i);
            return bitmap;
        },
        [](const TimedBitmap& bitmap) {
            int value = 0;
            std::memcpy(&value, bitmap.bytes->data(), sizeof value);
            return value;
        });
}

TEST(MediaQueueStress, SampleBlocksArriveOnceInOrder) {
    // The number travels as byteCount; the buffer is 64 bytes whatever it says.
    runProducerConsumer<SampleBlock>(
        [](int i) { return SampleBlock{makeBytes(64), i, 0.0}; },
        [](const SampleBlock& block) { return block.byteCount; });
}

TEST(MediaQueueStress, PicturesArriveOnceInOrder) {
    runProducerConsumer<TimedPicture>(
        [](int i) {
            Picture picture = makeSharedFrame();
            picture->pts = i;
            return TimedPicture{picture, static_cast<double>(i)};
        },
        [](const TimedPicture& node) { return static_cast<int>(node.picture->pts); });
}

TEST(MediaQueueStress, StackFilledAtTheTopAndDrainedAtTheBottom) {
    NamedMutex lock{"stackStress", lock_rank::queue};
    PictureStack stack(lock);
    constexpr int kItems = 40000;
    std::thread producer([&] {
        for (int i = 0; i < kItems; ++i) {
            Picture picture = makeSharedFrame();
            picture->pts = i;
            stack.push(picture);
        }
    });
    int expected = 0;
    Picture picture;
    while (expected < kItems) {
        // No bottom node only means that the producer is behind, so the consumer tries again.
        if (!stack.bottom(picture)) continue;
        ASSERT_EQ(picture->pts, expected);
        // bottom only looks. Between it and this call the producer can only push at the top, so
        // the node popped is the one just checked.
        stack.popBottom();
        ++expected;
    }
    producer.join();
    EXPECT_EQ(stack.count(), 0);
}

}  // namespace
