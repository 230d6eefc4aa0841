// The native mode's status watchdog runs on a thread of its own and is
// stopped cooperatively: the controller cancels it and waits a bounded time
// for it to finish; one that does not finish is let go (it keeps its own
// state alive and ends by itself later).
//
// Thread: created, cancelled and released on the main thread; the body runs
// on its own thread and polls isCancelled.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

class StatusThread {
public:
    struct State {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
    };
    // Starts body at once; the body should return soon after state.cancelled.
    explicit StatusThread(std::function<void(const State& state)> body);
    ~StatusThread();  // never waits: a thread still running is detached
    StatusThread(const StatusThread&) = delete;
    StatusThread& operator=(const StatusThread&) = delete;

    void cancel() { state_->cancelled = true; }
    bool isFinished() const { return state_->finished; }

private:
    std::shared_ptr<State> state_;
};

// How long a cancelled status thread is waited for, in whole seconds.
inline constexpr int kStatusThreadStopBoundSeconds = 5;
// Pause between two looks at the finished flag.
inline constexpr double kStatusThreadPollSeconds = 0.01;

// Cancels the thread and polls until it finished or the whole seconds since
// the cancel reach the bound. Returns whether it finished.
bool cancelAndWaitForStatusThread(StatusThread& thread, int boundSeconds = kStatusThreadStopBoundSeconds);
