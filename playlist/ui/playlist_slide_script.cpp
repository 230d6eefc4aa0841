// The playlist-change button's scripted slides and the thread they run on.
#include "playlist/ui/playlist_slide_script.h"

#include "platform/main_thread.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_window.h"

#include <chrono>

namespace {

// One small step of a scripted slide, in points, and how many follow the first.
constexpr float kScriptStepAmount = 5.0f;
constexpr int kScriptFollowingSteps = 59;
constexpr int kScriptBackSteps = 60;
// The last step, which reaches the end whatever the list's width.
constexpr float kScriptFinalAmount = 350.0f;
// The pause between two steps: sixty of them show as one movement of about a
// quarter of a second.
constexpr double kScriptStepPauseSeconds = 0.004;

thread_local PlaylistSlideScript* runningHere = nullptr;

// Between two steps; a script called on the main thread runs without pauses.
bool pauseBetweenSteps() {
    PlaylistSlideScript* script = PlaylistSlideScript::current();
    return !script || script->pause(kScriptStepPauseSeconds);
}

}  // namespace

PlaylistSlideScript* PlaylistSlideScript::current() { return runningHere; }

PlaylistSlideScript::PlaylistSlideScript() : shared_(std::make_shared<Shared>()) {}

PlaylistSlideScript::~PlaylistSlideScript() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->cancelled = true;
    }
    shared_->wake.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool PlaylistSlideScript::start(std::function<void()> script) {
    if (running_.exchange(true)) return false;
    if (thread_.joinable()) thread_.join();  // the previous script has ended
    thread_ = std::thread([this, script = std::move(script)] {
        runningHere = this;
        script();
        running_ = false;
    });
    return true;
}

void PlaylistSlideScript::runOnMainThread(std::function<void()> fn) {
    auto done = std::make_shared<bool>(false);
    std::shared_ptr<Shared> shared = shared_;
    performOnMainThread(
        [shared, done, fn = std::move(fn)] {
            if (!shared->cancelled) fn();
            {
                std::lock_guard lock(shared->mutex);
                *done = true;
            }
            shared->wake.notify_all();
        },
        false);
    std::unique_lock lock(shared->mutex);
    shared->wake.wait(lock, [&] { return *done || shared->cancelled; });
}

bool PlaylistSlideScript::pause(double seconds) {
    std::unique_lock lock(shared_->mutex);
    const auto duration = std::chrono::duration<double>(seconds);
    return !shared_->wake.wait_for(lock, duration, [this] { return shared_->cancelled.load(); });
}

bool PlaylistSlideScript::isCancelled() const { return shared_->cancelled; }

void PlaylistWindow::simulRGesture() {
    movePlaylistLayerAmount(kScriptStepAmount, false, true, true);
    for (int i = 0; i < kScriptFollowingSteps; ++i) {
        if (!pauseBetweenSteps()) return;
        movePlaylistLayerAmount(kScriptStepAmount, true, true, true);
    }
    if (!pauseBetweenSteps()) return;
    movePlaylistLayerAmount(kScriptFinalAmount, true, true, true);
}

void PlaylistWindow::simulLGesture() {
    for (int i = 0; i < kScriptBackSteps; ++i) {
        movePlaylistLayerAmount(-kScriptStepAmount, true, true, true);
        if (!pauseBetweenSteps()) return;
    }
    movePlaylistLayerAmount(-kScriptFinalAmount, true, true, true);
}

void PlaylistWindow::clickChangePlaylistButton() {
    const int mode = playlist.model().playlistMode;
    // A click while a slide runs would fight it: the button keeps its state.
    const bool started = slideScript->start([this, mode] { mode == 1 ? simulRGesture() : simulLGesture(); });
    if (!started) setChangePlaylistButtonState(mode);
}
