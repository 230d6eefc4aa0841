// One native load as the controller's handlers see it: its media (the asset,
// and from doingLoaded on also the player) and whether the controller
// stopped its watchdog itself, so that the cancelled loading is not reported.
//
// The mark is kept per load and set by the watchdog without waiting for the
// main thread: the main thread may be waiting for the watchdog to end at
// that moment (the clean-up stops it), and a mark of an earlier load must
// never silence a later one.
//
// Thread: created, read and released on the main thread; isAVForceCancel is
// set by the watchdog's thread.
#pragma once

#include "controller/ui/native_media.h"

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

struct NativeLoad {
    std::shared_ptr<NativeMedia> media;
    // Shared with the watchdog, which never holds the load itself: the
    // platform player inside must be destroyed on the main thread.
    std::shared_ptr<std::atomic<bool>> isAVForceCancel = std::make_shared<std::atomic<bool>>(false);
};

// Runs fn on the controller's (main) thread at its next turn; a controller
// destroyed meanwhile drops it. Callable from any thread while the
// controller exists.
inline void postToController(QObject* controller, std::function<void()> fn) {
    QMetaObject::invokeMethod(controller, std::move(fn), Qt::QueuedConnection);
}
