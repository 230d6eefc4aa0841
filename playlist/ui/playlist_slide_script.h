// The background thread of the playlist-change button's scripted slides.
//
// The script (simulRGesture or simulLGesture) runs on its own thread and paces
// its steps; each step is handed to the main thread, where it runs under
// modeMutex, and the script waits for it. Handing steps over instead of
// holding modeMutex on this thread keeps a swipe on the main thread from ever
// waiting for a lock whose holder waits for the main thread.
//
// Thread: start(), isRunning() and the destructor on the main thread;
// runOnMainThread(), pause() and isCancelled() on the script's thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class PlaylistSlideScript {
public:
    PlaylistSlideScript();
    // Cancels a running script (steps not yet run are dropped) and joins it.
    ~PlaylistSlideScript();
    PlaylistSlideScript(const PlaylistSlideScript&) = delete;
    PlaylistSlideScript& operator=(const PlaylistSlideScript&) = delete;

    // Starts script on the background thread; false while another one runs.
    bool start(std::function<void()> script);
    bool isRunning() const { return running_.load(); }

    // Runs fn on the main thread and returns when it has run (or the script
    // was cancelled, fn then never running).
    void runOnMainThread(std::function<void()> fn);
    // Waits between two steps; false when the script was cancelled meanwhile.
    bool pause(double seconds);
    bool isCancelled() const;

    // The script running on the calling thread; nullptr on any other thread.
    static PlaylistSlideScript* current();

private:
    struct Shared {
        std::atomic<bool> cancelled{false};
        std::mutex mutex;                 // guards the completion flags waited for
        std::condition_variable wake;
    };
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};
