/*
 * Waiters compare a counter instead of catching a signal, so a notify that came before waitPast
 * still ends the wait at once.
 */
#include "engine/worker_wake_up.h"

WorkerWakeUp::Generation WorkerWakeUp::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void WorkerWakeUp::notify() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    changed_.notify_all();
}

void WorkerWakeUp::waitPast(Generation seen, const std::function<bool()>& stopWaiting, Bound bound) {
    std::unique_lock lock(mutex_);
    const auto woken = [&] { return generation_ != seen || stopWaiting(); };
    // Leaves without counting, since wakeUps_ covers only calls that reached the wait.
    if (woken()) return;
    if (bound) changed_.wait_for(lock, *bound, woken);
    else changed_.wait(lock, woken);
    ++wakeUps_;
}

std::uint64_t WorkerWakeUp::wakeUps() const {
    std::lock_guard lock(mutex_);
    return wakeUps_;
}
