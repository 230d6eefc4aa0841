// The C library's allocator, set up for a movie player's blocks.
//
// Decoded pictures, converted bitmaps and sample blocks run to megabytes and
// are freed at every load and seek. glibc raises its mmap threshold to the
// size of the first such block freed, and from then on serves them from its
// per-thread arenas, which keep the pages after the free: 300 seeks, loads
// and track changes on a 1080p movie left the player 100 MB larger. With a
// fixed threshold every large block has a mapping of its own, returned when
// freed.
#pragma once

#include <cstddef>

// Blocks this large and larger are mapped on their own.
inline constexpr std::size_t kOwnMappingBytes = 256 * 1024;

// Call first in main, before any thread starts.
void returnLargeBlocksToTheSystem();
