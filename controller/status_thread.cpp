/*
 * Runs a body on a detached thread and stops it through two shared atomic flags, one for each
 * direction.
 */
#include "controller/status_thread.h"

#include <chrono>
#include <thread>

StatusThread::StatusThread(std::function<void(const State& state)> body) : state_(std::make_shared<State>()) {
    // The lambda holds its own shared_ptr, so the flags outlive a StatusThread destroyed while the
    // body runs.
    std::thread([state = state_, body = std::move(body)] {
        body(*state);
        state->finished = true;
    }).detach();
}

StatusThread::~StatusThread() = default;

bool cancelAndWaitForStatusThread(StatusThread& thread, int boundSeconds) {
    using Clock = std::chrono::steady_clock;
    thread.cancel();
    const Clock::time_point cancelledAt = Clock::now();
    const auto poll = std::chrono::duration<double>(kStatusThreadPollSeconds);
    while (!thread.isFinished()) {
        // The cast truncates: 4.99 s counts as 4, still under a bound of 5.
        const auto whole = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - cancelledAt).count();
        if (whole >= boundSeconds) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}
