#include "engine/engine_worker.h"

#include <utility>

struct EngineWorker::Control {
    std::shared_ptr<WorkerWakeUp> wakeUp;  // what idle passes sleep on
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::mutex lease;                 // held by the worker while it touches the engine
    std::mutex signalMutex;           // with stopped: cancel and finish signals
    std::condition_variable stopped;  // the body has ended
};

EngineWorker::EngineWorker(std::shared_ptr<Control> control, NamedMutex& threadMutex)
    : control_(std::move(control)), threadMutex_(threadMutex) {}

bool EngineWorker::isCancelled() const { return control_->cancelled.load(); }

void EngineWorker::runLoop(const std::function<WorkerPass()>& pass) {
    for (;;) {
        control_->lease.lock();
        if (isCancelled()) {
            control_->lease.unlock();
            return;
        }
        threadMutex_.lock();
        const WorkerWakeUp::Generation seen = control_->wakeUp->generation();
        const WorkerPass next = pass();
        if (givenUp_) return;  // unleased() let go of both and found the worker cancelled
        threadMutex_.unlock();
        control_->lease.unlock();
        const WorkerWakeUp::Bound bound = std::exchange(nextSleepBound_, std::nullopt);
        if (next == WorkerPass::Idle && !sleepUnleased(seen, bound)) return;
    }
}

bool EngineWorker::unleased(const std::function<void()>& call) {
    threadMutex_.unlock();
    control_->lease.unlock();
    call();
    control_->lease.lock();
    if (isCancelled()) {
        control_->lease.unlock();
        givenUp_ = true;
        return false;
    }
    threadMutex_.lock();
    return true;
}

bool EngineWorker::sleepUnleased(WorkerWakeUp::Generation seen, WorkerWakeUp::Bound bound) {
    control_->wakeUp->waitPast(seen, [this] { return isCancelled(); }, bound);
    return !isCancelled();
}

WorkerThread::WorkerThread(NamedMutex& threadMutex, std::shared_ptr<WorkerWakeUp> wakeUp, Body body)
    : control_(std::make_shared<EngineWorker::Control>()) {
    control_->wakeUp = std::move(wakeUp);
    // The thread owns its control block and its body; once given up it reaches
    // the engine only through the body, which stops at its next lease.
    thread_ = std::thread([control = control_, &threadMutex, body = std::move(body)] {
        EngineWorker worker(control, threadMutex);
        body(worker);
        std::lock_guard lock(control->signalMutex);
        control->finished.store(true);
        control->stopped.notify_all();
    });
}

WorkerThread::~WorkerThread() {
    if (!stopped_) stop();
}

bool WorkerThread::hasFinished() const { return control_->finished.load(); }

WorkerThread::StopOutcome WorkerThread::stop(const std::function<void()>& onCancel) {
    stopped_ = true;
    {
        std::lock_guard lock(control_->signalMutex);
        control_->cancelled.store(true);
    }
    control_->wakeUp->notify();
    if (onCancel) onCancel();
    bool finished = false;
    {
        std::unique_lock lock(control_->signalMutex);
        finished = control_->stopped.wait_for(lock, kStopWaitBound, [this] { return hasFinished(); });
    }
    if (finished) {
        thread_.join();
        return StopOutcome::Finished;
    }
    // Wait out the worker's current leased stretch (short: no blocking call runs
    // leased); after that it finds itself cancelled whenever it takes the lease.
    control_->lease.lock();
    control_->lease.unlock();
    thread_.detach();
    return StopOutcome::GivenUp;
}
