/*
 * Waits out a grace period, then polls the load's status once per count-down step until it is
 * over, the watchdog is cancelled or the numbers run out. Time, sleep and effects come through
 * hooks, so the loop itself touches no player or window.
 */
#include "controller/native_watchdog.h"

#include "controller/native_rules.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A cancel is noticed within this slice of a sleep.
constexpr double kSleepSliceSeconds = 0.01;

bool isLoadingOver(const NativeWatchdogHooks& hooks) {
    return hooks.statusOfTracks() > static_cast<int>(NativeLoadStatus::Loading);
}

}  // namespace

void handleAVStatus(const StatusThread::State& state, const NativeWatchdogHooks& hooks) {
    hooks.stopLoadingIndicator();
    hooks.sleep(kCountDownGraceSeconds, state);
    // Taken after the grace period, so the count-down starts at 10.
    const double start = hooks.now();
    for (;;) {
        // Tested first after each sleep, because a cancelled sleep returns early.
        if (state.cancelled) {
            hooks.markForceCancel();
            hooks.cancelLoading();
            return;
        }
        if (isLoadingOver(hooks)) return;
        const int number = countDownNumber(hooks.now() - start);
        if (number < 1) break;
        hooks.showCountDown(number);
        hooks.sleep(kCountDownStepSeconds, state);
    }
    hooks.cancelLoading();
}

void sleepUnlessCancelled(double seconds, const StatusThread::State& state) {
    // A fixed end time keeps the overshoot of single slices from adding up.
    const double until = steadySeconds() + seconds;
    for (double left = seconds; left > 0.0 && !state.cancelled; left = until - steadySeconds())
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, kSleepSliceSeconds)));
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
