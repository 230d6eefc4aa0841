// A packet thread stuck in the kernel (a read from a pipe that nobody feeds;
// FFmpeg's interrupt cannot reach it there) is given up by a seek after the
// bounded wait. The engine goes on with the next movie, and the stuck worker,
// once its read returns, ends without touching the engine.
#include "engine/my_caopengl_layer.h"
#include "tests/engine/engine_test_peer.h"
#include "tests/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using test_support::mediaPath;

// Feeds a movie into a named pipe: first a part, the rest once released.
class PipeFeeder {
public:
    PipeFeeder(const QString& pipe, QByteArray movie, qsizetype firstPart)
        : thread_([this, pipe, movie = std::move(movie), firstPart] {
              const int fd = ::open(pipe.toLocal8Bit().constData(), O_WRONLY);
              if (fd < 0) return;
              writeAll(fd, movie.constData(), firstPart);
              release_.get_future().wait();
              writeAll(fd, movie.constData() + firstPart, movie.size() - firstPart);
              ::close(fd);
          }) {}
    ~PipeFeeder() {
        releaseRest();
        thread_.join();
    }
    void releaseRest() {
        if (!released_) release_.set_value();
        released_ = true;
    }

private:
    static void writeAll(int fd, const char* bytes, qsizetype size) {
        while (size > 0) {
            const ssize_t written = ::write(fd, bytes, static_cast<size_t>(size));
            if (written <= 0) return;  // the reader has gone
            bytes += written;
            size -= written;
        }
    }

    std::promise<void> release_;
    bool released_ = false;
    std::thread thread_;
};

// Empties the packet queues until the packet thread stops delivering.
bool waitUntilReadingStalls(EngineTestPeer& peer) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    auto lastNews = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        if (peer.videoPackets() + peer.audioPackets() > 0) {
            peer.removeAllPackets();
            lastNews = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastNews > 500ms) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(LostWorker, AStuckReadIsGivenUpAndTheEngineGoesOn) {
    std::signal(SIGPIPE, SIG_IGN);  // the given-up worker closes the pipe's reading end
    QTemporaryDir scratch;
    const QString pipe = scratch.filePath("stream.mkv");
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    QFile movie(mediaPath("engine_stream.mkv"));
    ASSERT_TRUE(movie.open(QIODevice::ReadOnly));
    const QByteArray bytes = movie.readAll();
    PipeFeeder feeder(pipe, bytes, bytes.size() * 4 / 10);

    MyCAOpenGLLayer engine;
    EngineTestPeer peer(engine);
    ASSERT_EQ(engine.openMovieFile(pipe), QLatin1String("+1000"));
    peer.setRateValue(1.0);
    peer.startPacketThread();
    ASSERT_TRUE(waitUntilReadingStalls(peer));

    // A seek stops the workers first: the stuck one is given up and the movie
    // forgotten, so the seek ends without touching the container.
    const auto start = std::chrono::steady_clock::now();
    engine.setCurrentTimeSec(10.0, true);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, kStopWaitBound);  // it did wait for the worker first
    EXPECT_LT(waited, kStopWaitBound + 3s);
    EXPECT_FALSE(peer.hasWorkers());
    EXPECT_FALSE(peer.hasFormatContext());
    EXPECT_FALSE(peer.hasCodecContexts());
    engine.restartTimers();  // workers without a movie idle
    engine.cleanBeforeOpenFile();
    EXPECT_EQ(peer.videoStreamIdx(), -1);

    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_plain.mp4")), QLatin1String("+1000"));
    engine.setCurrentTimeSec(1.0, true);
    EXPECT_EQ(peer.keptBitmapSize(), std::make_pair(160.0f, 120.0f));
    engine.restartTimers();
    feeder.releaseRest();  // the stuck read returns now, into a worker that was let go
    std::this_thread::sleep_for(300ms);
    engine.cleanBeforeOpenFile();
    EXPECT_FALSE(peer.hasWorkers());
}

}  // namespace
