// Running work on the main (GUI) thread from any thread.
#pragma once

#include <functional>

// Runs fn on the main thread. With wait, returns after fn has run. Called on the
// main thread it runs fn at once: a blocking queued call from the main thread to
// itself would deadlock. With wait, an exception thrown by fn is rethrown to
// the caller. Requires a QCoreApplication.
void performOnMainThread(std::function<void()> fn, bool wait);

// Runs fn on the main thread at the next turn of the event loop.
void performOnNextTurn(std::function<void()> fn);

bool isMainThread();
