// Threads of the process that carry no name of their own, for the soak run of
// the controller. The player's workers (the engine's three, the audio output's,
// the native-mode watchdog) are plain std::threads and keep the name of the
// process, while Qt, GLib and GStreamer name theirs; counting the unnamed ones
// at moments when nothing is loaded tells whether a worker was left behind,
// without the noise of the thread pools those libraries keep for themselves.
// Linux only (/proc).
//
// Thread: any.
#pragma once

// Threads other than the calling process's main thread whose name is the main
// thread's (a thread inherits its creator's name until it sets its own).
int unnamedThreadCount();
