// A presenter without a display for the command-line runs of the engine: it
// asks the engine's draw question at a steady 60 Hz on its own thread while the
// engine draws continuously, and "draws" (off-screen: the engine only counts)
// after each YES, as the player's VideoSurface does once per refresh.
//
// Threads: constructed and destroyed on the main thread; the draw question
// runs on the presenter's own thread, the engine's "draw" thread.
#pragma once

#include <QSize>
#include <atomic>
#include <thread>

class MyCAOpenGLLayer;

class OffscreenPresenter {
public:
    explicit OffscreenPresenter(MyCAOpenGLLayer& engine);
    ~OffscreenPresenter();  // stops and joins the draw thread
    OffscreenPresenter(const OffscreenPresenter&) = delete;
    OffscreenPresenter& operator=(const OffscreenPresenter&) = delete;

private:
    void run();

    MyCAOpenGLLayer& engine_;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};
