// Bitmaps of the conversion stage, written again once nobody holds them. A 4K
// RGBA picture is 66 MB: taken fresh from the system every time, its pages
// cost more to fault in and clear than the conversion costs to write them.
// The stage follows the bitmaps it made; one that only the recycler still
// holds (the queue, the presenter and the drawing have let go of it) comes
// back for the next picture of its size.
//
// Thread: the stage's converter thread only. The bitmaps themselves go to other
// threads; only their reference counts are read here.
#pragma once

#include "engine/media_payloads.h"

#include <cstddef>
#include <deque>

class BitmapRecycler {
public:
    // A bitmap of size bytes whose contents the caller overwrites.
    SharedBytes bitmapOf(std::size_t size);

private:
    // Bitmaps followed: the 15 queued, the one drawn, those in flight and spares.
    static constexpr std::size_t kFollowed = 24;
    // Bitmaps nobody holds that are kept for reuse; more are given back.
    static constexpr std::size_t kSpares = 2;

    void letGoOfSparesBeyond(std::size_t spares);

    std::deque<SharedBytes> made_;  // oldest first
};
