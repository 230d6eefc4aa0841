/*
 * Moves one atomic status forward from unknown through loading to a single end state, using
 * compare-and-exchange so that racing threads cannot both end the load.
 */
#include "controller/native_loading_status.h"

NativeLoadingStatus::NativeLoadingStatus(std::function<void()> deliverCancel)
    : deliverCancel_(std::move(deliverCancel)) {}

void NativeLoadingStatus::setLoading() {
    int unknown = static_cast<int>(NativeLoadStatus::Unknown);
    // Exchanges only from Unknown, so a late call cannot reopen a load that was already cancelled.
    status_.compare_exchange_strong(unknown, static_cast<int>(NativeLoadStatus::Loading));
}

bool NativeLoadingStatus::finish(NativeLoadStatus status) {
    int current = status_.load();
    while (current <= static_cast<int>(NativeLoadStatus::Loading)) {
        // A failed exchange reloads current, so the loop condition sees an end state set by
        // another thread.
        if (status_.compare_exchange_weak(current, static_cast<int>(status))) return true;
    }
    return false;
}

void NativeLoadingStatus::cancelLoading() {
    if (finish(NativeLoadStatus::Cancelled) && deliverCancel_) deliverCancel_();
}
