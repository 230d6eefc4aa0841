// The loading watchdog on a manual clock: a load that never finishes counts
// down 10 ... 1 and is then cancelled about 12 s after it began; one that
// finishes within the grace period shows nothing; a watchdog the controller
// stops marks its load as cancelled by the controller and shows no more.
#include "controller/native_watchdog.h"
#include "controller/native_rules.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs the watchdog loop on the test's own thread against a scripted load, so seconds of waiting
// take no real time. The hooks read the script's clock and status and record what the loop does;
// the sleep hook moves the clock forward and then lets the test change the status or the cancel
// flag. Each test compares the recorded numbers and counts afterwards. The last test alone uses a
// real thread and the real clock.
struct Script {
    double now = 0.0;
    int status = static_cast<int>(NativeLoadStatus::Loading);
    std::vector<int> shown;
    int cancels = 0;
    int forced = 0;
    int indicatorStops = 0;
    double cancelledAt = -1.0;
    std::function<void(double, StatusThread::State&)> onSleep;  // what happens while time passes

    // The hooks keep pointers to this script and to the state, so both must outlive the
    // handleAVStatus call.
    NativeWatchdogHooks hooks(StatusThread::State& state) {
        NativeWatchdogHooks h;
        h.statusOfTracks = [this] { return status; };
        h.cancelLoading = [this] {
            ++cancels;
            cancelledAt = now;
        };
        h.showCountDown = [this](int number) { shown.push_back(number); };
        h.markForceCancel = [this] { ++forced; };
        h.stopLoadingIndicator = [this] { ++indicatorStops; };
        h.now = [this] { return now; };
        // The state handed to a sleep is const, so the hook uses the captured one, which onSleep
        // may change to play the controller's part.
        h.sleep = [this, &state](double seconds, const StatusThread::State&) {
            now += seconds;
            if (onSleep) onSleep(now, state);
        };
        return h;
    }
};

TEST(NativeWatchdog, AHangingLoadCountsDownThenIsCancelled) {
    Script script;
    StatusThread::State state;
    handleAVStatus(state, script.hooks(state));
    EXPECT_EQ(script.shown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(script.cancels, 1);
    EXPECT_DOUBLE_EQ(script.cancelledAt, 12.0);  // the grace period and ten seconds
    EXPECT_EQ(script.forced, 0);
    EXPECT_EQ(script.indicatorStops, 1);
}

TEST(NativeWatchdog, ALoadDoneWithinTheGracePeriodShowsNothing) {
    Script script;
    script.onSleep = [&script](double now, StatusThread::State&) {
        if (now >= 1.5) script.status = static_cast<int>(NativeLoadStatus::Loaded);
    };
    StatusThread::State state;
    handleAVStatus(state, script.hooks(state));
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(script.cancels, 0);
}

TEST(NativeWatchdog, ALoadDoneDuringTheCountDownStopsIt) {
    Script script;
    // The count-down starts after 2 s of grace, so 10, 9 and 8 appear at 2, 3 and 4 s. At 5 s the
    // status is no longer loading and 7 is not shown. A failed load ends the wait just as a loaded
    // one does.
    script.onSleep = [&script](double now, StatusThread::State&) {
        if (now >= 5.0) script.status = static_cast<int>(NativeLoadStatus::Failed);
    };
    StatusThread::State state;
    handleAVStatus(state, script.hooks(state));
    EXPECT_EQ(script.shown, (std::vector<int>{10, 9, 8}));
    EXPECT_EQ(script.cancels, 0);
}

TEST(NativeWatchdog, StoppedByTheControllerMarksItsLoadAndCancels) {
    Script script;
    // The flag goes up at 4 s, when 8 would be next, so 10 and 9 are the last numbers shown.
    script.onSleep = [](double now, StatusThread::State& state) {
        if (now >= 4.0) state.cancelled = true;
    };
    StatusThread::State state;
    handleAVStatus(state, script.hooks(state));
    EXPECT_EQ(script.shown, (std::vector<int>{10, 9}));
    EXPECT_EQ(script.forced, 1);
    EXPECT_EQ(script.cancels, 1);
}

TEST(NativeWatchdog, SleepEndsSoonAfterACancel) {
    StatusThread::State state;
    std::thread canceller([&state] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        state.cancelled = true;
    });
    const double start = steadySeconds();
    sleepUnlessCancelled(5.0, state);
    canceller.join();
    // The wide margin between the 50 ms cancel and the 5 s sleep keeps the check steady on a busy
    // machine.
    EXPECT_LT(steadySeconds() - start, 1.0);
}

}  // namespace
