// What a worker with nothing to do sleeps on. Whoever changes something a
// worker's pass looks at calls notify(): a queue the worker reads gains an
// item, a queue it fills frees a slot, the rate changes, the container runs
// out, or the worker is stopped. The worker notes the generation before its
// pass; a pass that found nothing to do sleeps until the generation has moved
// past that note, so a notify that lands between the pass's look at the queues
// and the sleep is never lost.
//
// Threads: any thread calls notify() and generation(); one worker at a time
// waits. The mutex is a leaf: nothing else is locked under it, so a caller may
// hold any engine lock, and the render callback may notify.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

class WorkerWakeUp {
public:
    using Generation = std::uint64_t;

    Generation generation() const;
    void notify();
    using Bound = std::optional<std::chrono::steady_clock::duration>;
    // Sleeps until a notify after `seen`, or at once when stopWaiting() holds
    // (checked under the mutex, so a stop that notifies after setting what it
    // reads is never missed); with a bound, no longer than that.
    void waitPast(Generation seen, const std::function<bool()>& stopWaiting, Bound bound = std::nullopt);
    // The sleeps that ended: a worker that polled would count one per pause.
    std::uint64_t wakeUps() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Generation generation_ = 0;  // mutex_
    std::uint64_t wakeUps_ = 0;  // mutex_
};
