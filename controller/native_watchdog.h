// The watchdog of a native load: the platform player loads a file in the
// background and may never say that it has finished (a stalled network
// share, a demuxer that waits for data). After a grace period the watchdog
// shows a count-down of ten seconds and then cancels the loading, which the
// load's completion reports as cancelled.
//
// Thread: handleAVStatus runs on the watchdog's own thread (a StatusThread).
// The hooks are called from that thread; showCountDown must post to the main
// thread without waiting, the others must be safe from any thread.
#pragma once

#include "controller/status_thread.h"

#include <functional>

struct NativeWatchdogHooks {
    std::function<int()> statusOfTracks;         // NativeLoadStatus as a number
    std::function<void()> cancelLoading;
    std::function<void(int number)> showCountDown;
    std::function<void()> markForceCancel;       // the controller stopped the watchdog itself
    std::function<void()> stopLoadingIndicator;
    std::function<double()> now;                 // seconds on a steady clock
    // Sleeps about seconds, returning early once the watchdog is cancelled.
    std::function<void(double seconds, const StatusThread::State& state)> sleep;
};

// Time before the count-down appears: a load that finishes within it shows none.
inline constexpr double kCountDownGraceSeconds = 2.0;
// One number of the count-down stays this long.
inline constexpr double kCountDownStepSeconds = 1.0;

void handleAVStatus(const StatusThread::State& state, const NativeWatchdogHooks& hooks);

// The sleep the player uses: steady-clock sleeps in 10 ms slices so that a
// cancel reaches the watchdog within one slice (the controller waits for it
// on the main thread).
void sleepUnlessCancelled(double seconds, const StatusThread::State& state);
double steadySeconds();
