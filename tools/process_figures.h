// What the process itself uses, for the soak and reliability runs: resident
// memory, heap in use and threads. Linux only (/proc and glibc).
#pragma once

#include <chrono>
#include <cstdint>

// Resident set size now and at its peak, in KiB (VmRSS and VmHWM).
std::int64_t residentKiB();
std::int64_t peakResidentKiB();
// Bytes the allocator has handed out and not yet taken back: the sanitizer's
// allocator under AddressSanitizer and ThreadSanitizer, glibc's otherwise.
std::int64_t heapInUseBytes();
// Whether heapInUseBytes comes from a sanitizer, whose quarantine keeps freed
// memory resident: the resident size then says nothing about leaks.
bool isHeapFromSanitizer();
// Threads of the process (entries of /proc/self/task).
int threadCount();
// The thread count once it has come down to at most expected, or after
// within: a joined thread's entry lingers for a moment after the join returns
// (the kernel wakes the joiner before it removes the thread).
int settledThreadCount(int expected, std::chrono::milliseconds within);
