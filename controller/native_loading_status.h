// The status of one native load, the part of it that other threads touch: the
// watchdog reads it and may cancel the loading while the platform player
// works on the main thread. The loading ends exactly once, as loaded, failed
// or cancelled; a report that arrives after a cancel is ignored.
//
// Thread: any. The cancel delivery runs on the thread that cancelled and
// must only post to the media's thread.
#pragma once

#include "controller/native_rules.h"

#include <atomic>
#include <functional>

class NativeLoadingStatus {
public:
    // deliverCancel tells the media that its loading was cancelled; it is
    // called once, by the cancel that ended the loading.
    explicit NativeLoadingStatus(std::function<void()> deliverCancel = {});

    NativeLoadStatus status() const { return static_cast<NativeLoadStatus>(status_.load()); }
    bool isOver() const { return status() > NativeLoadStatus::Loading; }
    void setLoading();
    // Ends the loading with status (Loaded, Failed or Cancelled); false when
    // it had already ended.
    bool finish(NativeLoadStatus status);
    // Ends a loading still under way as cancelled and delivers the cancel.
    void cancelLoading();

private:
    std::atomic<int> status_{static_cast<int>(NativeLoadStatus::Unknown)};
    std::function<void()> deliverCancel_;  // set once at construction
};
