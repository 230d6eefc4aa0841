/*
 * Runs a paced thread that asks the engine whether to draw, and draws on a yes, until the
 * destructor sets the flag and joins.
 */
#include "tools/offscreen_presenter.h"

#include "engine/my_caopengl_layer.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kPresenterRateHz = 60.0;    // the draw question's rate, like a 60 Hz display
constexpr QSize kPresenterSize{1920, 1080};  // the off-screen surface's size

}  // namespace

OffscreenPresenter::OffscreenPresenter(MyCAOpenGLLayer& engine) : engine_(engine), thread_([this] { run(); }) {}

OffscreenPresenter::~OffscreenPresenter() {
    quit_.store(true);
    thread_.join();
}

void OffscreenPresenter::run() {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kPresenterRateHz));
    auto next = Clock::now();
    while (!quit_.load()) {
        // Stepping from the last deadline, not from now, keeps the rate from drifting; after a
        // stall, overdue deadlines pass without sleeping until the loop has caught up.
        next += period;
        std::this_thread::sleep_until(next);
        if (engine_.isAsynchronous() && engine_.canDrawInCGLContext(nullptr, kPresenterSize))
            engine_.drawInCGLContext(nullptr, kPresenterSize);
    }
}
