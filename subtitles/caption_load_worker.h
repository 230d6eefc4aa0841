// Opening a movie's caption files away from the main thread.
//
// Reading, decoding and parsing a caption file is proportional to its size: a
// 50 MB SubRip file or a SAMI file of many classes takes seconds. The main
// thread only prepares a subtitle set (its preferences) and starts a load; a
// worker thread of that load opens the set, and the set comes back to the
// main thread when it is ready, the movie meanwhile playing without captions.
//
// Only the latest load counts. Every start (and abandon) makes the loads
// before it stale: a stale load runs to its end on its own thread (a parser
// cannot be interrupted), so it never holds up the next one, and its set is
// freed there instead of being delivered. Sets the main thread is done with
// are freed on a worker too, since freeing millions of captions takes a while.
//
// Threads: the worker is made, used (start, abandon, release, isLoading) and
// destroyed on the main thread; open runs on a worker thread; deliver runs on
// the main thread, only for the latest load: the worker thread leaves the
// opened set in ready_ and posts an event to an object of the worker's (Qt
// drops it once the worker is gone), which takes it from there. Everything
// shared with the worker threads is guarded by mutex_, so the hand-over is
// visible to ThreadSanitizer, which cannot see inside Qt's event queue.
#pragma once

#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MySubtitle;
class QObject;

// What opening the caption files of a movie needs, taken on the main thread.
struct CaptionOpening {
    QUrl movieURL;
    std::vector<int> encodings;  // list indexes, as openingEncodingsForMenuPosition gives them
    bool bdmv = true;
    QUrl whereURL;
};

// Finds, reads and parses the movie's caption files into the set: all the
// work proportional to the files.
void openCaptionFiles(MySubtitle& set, const CaptionOpening& opening);

class CaptionLoadWorker {
public:
    using Open = std::function<void(MySubtitle&)>;
    using Deliver = std::function<void(std::shared_ptr<MySubtitle>)>;

    CaptionLoadWorker();
    // Waits for the loads under way (their sets are freed, never delivered).
    ~CaptionLoadWorker();
    CaptionLoadWorker(const CaptionLoadWorker&) = delete;
    CaptionLoadWorker& operator=(const CaptionLoadWorker&) = delete;

    // Opens set on a worker thread with open, then hands it to deliver on the
    // main thread unless another load started or abandon() was called meanwhile.
    void start(std::shared_ptr<MySubtitle> set, Open open, Deliver deliver);
    // Makes every load started so far stale.
    void abandon();
    // Frees a set on a worker thread (it does nothing when another owner keeps it).
    void release(std::shared_ptr<MySubtitle> set);
    // A load was started and has been neither delivered nor abandoned.
    bool isLoading() const;

private:
    struct Load {
        std::uint64_t generation = 0;
        std::shared_ptr<MySubtitle> set;
        Open open;
        Deliver deliver;
    };
    struct WorkerThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    void spawn(std::function<void()> work);
    void joinFinishedThreads();
    void openAndHandOver(Load& load);
    void deliverReady();  // main thread, when a worker thread posted
    bool isLatest(std::uint64_t generation) const;  // mutex_ held

    mutable std::mutex mutex_;
    std::uint64_t generation_ = 0;  // guarded by mutex_: of the latest start or abandon
    std::uint64_t delivering_ = 0;  // guarded by mutex_: the generation still to deliver, 0 none
    bool stopping_ = false;         // guarded by mutex_
    std::vector<Load> ready_;       // guarded by mutex_: opened, not yet taken by the main thread
    std::unique_ptr<QObject> context_;    // on the main thread: receives the hand-over events
    std::vector<WorkerThread> threads_;   // main thread only
};
