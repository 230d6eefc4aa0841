/*
 * Hands out conversion bitmaps, reusing one of the right size once the list holds its last
 * reference and making a new one otherwise.
 */
#include "engine/video_conversion_bitmaps.h"

#include <algorithm>
#include <atomic>

namespace {
bool isHeldOnlyHere(const SharedBytes& bitmap) { return bitmap.use_count() == 1; }
}  // namespace

SharedBytes BitmapRecycler::bitmapOf(std::size_t size) {
    const auto reusable = std::find_if(made_.begin(), made_.end(), [size](const SharedBytes& bitmap) {
        return isHeldOnlyHere(bitmap) && bitmap->size() == size;
    });
    SharedBytes bitmap;
    if (reusable != made_.end()) {
        // The last holder's reads of the old picture happen before the new one is written.
        std::atomic_thread_fence(std::memory_order_acquire);
        bitmap = std::move(*reusable);
        made_.erase(reusable);
    } else {
        bitmap = makeBytes(size);
    }
    // Runs while the chosen bitmap is outside the list, so it is not counted as a spare.
    letGoOfSparesBeyond(kSpares);
    made_.push_back(bitmap);
    while (made_.size() > kFollowed) made_.pop_front();
    return bitmap;
}

void BitmapRecycler::letGoOfSparesBeyond(std::size_t spares) {
    std::size_t kept = 0;
    // Walks from the newest, so the oldest spares go first; emptied entries are erased afterwards,
    // keeping the iterators valid.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        if (isHeldOnlyHere(*it) && kept++ >= spares) it->reset();
    std::erase_if(made_, [](const SharedBytes& bitmap) { return !bitmap; });
}
