#include "subtitles/caption_load_worker.h"

#include "platform/exception_log.h"
#include "subtitles/my_subtitle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

// Posted by a worker thread when a set is ready.
const QEvent::Type kSetReadyEvent = QEvent::Type(QEvent::registerEventType());

// Its only events of a user type are those; Qt tells them from the others, so
// that no code here reads an event a worker thread made.
class HandOverReceiver : public QObject {
public:
    explicit HandOverReceiver(std::function<void()> onReady) : onReady_(std::move(onReady)) {}

protected:
    void customEvent(QEvent*) override { onReady_(); }

private:
    std::function<void()> onReady_;
};

}  // namespace

void openCaptionFiles(MySubtitle& set, const CaptionOpening& opening) {
    set.openSubtitleFileURL(opening.movieURL, opening.encodings, opening.bdmv, opening.whereURL);
}

CaptionLoadWorker::CaptionLoadWorker() : context_(std::make_unique<HandOverReceiver>([this] { deliverReady(); })) {}

CaptionLoadWorker::~CaptionLoadWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    for (WorkerThread& worker : threads_) worker.thread.join();
    // context_ goes after the threads: an event one had posted is then dropped by Qt.
}

void CaptionLoadWorker::start(std::shared_ptr<MySubtitle> set, Open open, Deliver deliver) {
    Load load;
    {
        std::lock_guard lock(mutex_);
        load.generation = ++generation_;
        delivering_ = generation_;
    }
    load.set = std::move(set);
    load.open = std::move(open);
    load.deliver = std::move(deliver);
    spawn([this, load = std::move(load)]() mutable { openAndHandOver(load); });
}

void CaptionLoadWorker::abandon() {
    std::lock_guard lock(mutex_);
    ++generation_;
    delivering_ = 0;
}

void CaptionLoadWorker::release(std::shared_ptr<MySubtitle> set) {
    if (!set) return;
    spawn([set = std::move(set)]() mutable { set.reset(); });
}

bool CaptionLoadWorker::isLoading() const {
    std::lock_guard lock(mutex_);
    return delivering_ != 0 && isLatest(delivering_);
}

bool CaptionLoadWorker::isLatest(std::uint64_t generation) const { return generation == generation_; }

void CaptionLoadWorker::spawn(std::function<void()> work) {
    joinFinishedThreads();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), finished]() mutable {
        work();
        work = nullptr;  // what it held is freed on this thread
        finished->store(true);
    });
    threads_.push_back({std::move(thread), std::move(finished)});
}

void CaptionLoadWorker::joinFinishedThreads() {
    for (auto it = threads_.begin(); it != threads_.end();) {
        if (!it->finished->load()) {
            ++it;
            continue;
        }
        it->thread.join();
        it = threads_.erase(it);
    }
}

void CaptionLoadWorker::openAndHandOver(Load& load) {
    guardBody(QStringLiteral("loadCaptionFiles"), [&] { load.open(*load.set); });
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || !isLatest(load.generation)) return;  // the set is freed on this thread
    }
    // Made before the lock is released: the main thread frees it after taking
    // the lock in deliverReady, which orders the two for ThreadSanitizer.
    auto* ready = new QEvent(kSetReadyEvent);
    {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(load));
    }
    QCoreApplication::postEvent(context_.get(), ready);
}

void CaptionLoadWorker::deliverReady() {
    std::vector<Load> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(ready_);
    }
    for (Load& load : ready) {
        bool latest = false;
        {
            std::lock_guard lock(mutex_);
            latest = isLatest(load.generation);
            if (latest) delivering_ = 0;
        }
        if (latest) {
            load.deliver(std::move(load.set));
        } else {
            release(std::move(load.set));
        }
    }
}
