// The engine's worker threads (packet, pixel, sample).
//
// Stopping is cooperative: the engine sets the worker's cancel flag and waits at
// most 5 s for it to finish. A worker that is still busy then is given up, and
// it must never touch the engine again, even when its blocking call returns
// minutes later. That is made certain by a lease:
//
// - The worker holds its lease (and the engine's lock for its kind of thread)
//   whenever it touches engine state: one pass of its loop runs leased.
// - Calls that can block for long (reading the container, decoding, the idle
//   sleep) run through unleased(), which lets go of both, runs the call on
//   objects the worker holds its own reference to (format and codec context,
//   packet, frame), takes the lease back and answers false when the worker was
//   cancelled meanwhile. The body must then return at once.
// - A stop that times out takes the lease itself. That waits only for the end
//   of a short leased stretch, never for a blocking call; from then on every
//   attempt of the worker to take the lease finds it cancelled. The lease and the
//   flags live in a control block that the thread shares, not in the engine.
//
// What a given-up worker still holds (its references to FFmpeg contexts) is freed
// by the worker when its call returns; the engine stops using those contexts.
//
// A worker with nothing to do sleeps on its WorkerWakeUp (worker_wake_up.h)
// until the engine notifies it or stops it; it never polls.
#pragma once

#include "engine/worker_wake_up.h"
#include "platform/named_mutex.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// What one pass of a worker loop asks for next.
enum class WorkerPass {
    Again,  // run the next pass at once
    Idle,   // nothing to do: sleep until the wake-up is notified, then run the next pass
};

// The worker's side: handed to the thread body, used only on the worker thread.
class EngineWorker {
public:
    struct Control;  // shared by the worker thread and its WorkerThread

    EngineWorker(std::shared_ptr<Control> control, NamedMutex& threadMutex);

    // The loop of every worker body: until cancelled (tested at the top of every
    // pass, with the lease and threadMutex held), runs pass leased; after an
    // Idle pass it sleeps, unleased, until a notify that came after the pass began.
    void runLoop(const std::function<WorkerPass()>& pass);

    // Runs call without the lease and without the thread lock. Answers false when
    // the worker was cancelled meanwhile: the pass must return at once, touching
    // nothing of the engine (not even to free what it took from it).
    bool unleased(const std::function<void()>& call);

    bool isCancelled() const;

    // The sleep after this pass ends after `bound` even when nothing notifies:
    // for a pass that waits for time to pass rather than for another thread.
    void limitNextSleep(std::chrono::steady_clock::duration bound) { nextSleepBound_ = bound; }

private:
    // Sleeps until a notify after `seen`, a cancel or the bound; false when cancelled.
    bool sleepUnleased(WorkerWakeUp::Generation seen, WorkerWakeUp::Bound bound);

    std::shared_ptr<Control> control_;
    NamedMutex& threadMutex_;
    bool givenUp_ = false;  // unleased() found the worker cancelled: lease and lock not held
    WorkerWakeUp::Bound nextSleepBound_;
};

// The engine's side of one worker thread. Main thread only.
class WorkerThread {
public:
    using Body = std::function<void(EngineWorker&)>;

    // Starts body on a new thread; threadMutex is the engine's lock for this kind
    // of worker, wakeUp what its idle passes sleep on (the thread keeps a share).
    WorkerThread(NamedMutex& threadMutex, std::shared_ptr<WorkerWakeUp> wakeUp, Body body);
    ~WorkerThread();  // stops the thread if still running
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    enum class StopOutcome { Finished, GivenUp };

    // Cancels, wakes a sleeping worker and waits at most kStopWaitBound for the
    // body to end. onCancel runs right after the cancel flag is set (to interrupt
    // a blocked read).
    StopOutcome stop(const std::function<void()>& onCancel = {});

    bool hasFinished() const;

private:
    std::shared_ptr<EngineWorker::Control> control_;
    std::thread thread_;
    bool stopped_ = false;
};

// How long a stop waits for a worker before it gives the worker up.
inline constexpr std::chrono::seconds kStopWaitBound{5};
