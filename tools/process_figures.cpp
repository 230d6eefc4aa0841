/*
 * Reads the process's own figures from /proc/self and the allocator. The two resident sizes share
 * one status-line parser, heapInUseBytes and isHeapFromSanitizer follow the same compile-time
 * switch, and settledThreadCount polls threadCount.
 */
#include "tools/process_figures.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <malloc.h>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEMBRIX_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZEMBRIX_SANITIZER_HEAP 1
#endif
#endif
#ifdef ZEMBRIX_SANITIZER_HEAP
// The sanitizer runtime's count of live heap bytes (declared here: GCC ships
// no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// A "Name:   1234 kB" line of /proc/self/status.
std::int64_t statusKiB(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // The colon forces a match on the whole name, so a longer name with the same start is passed
    // over.
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        // For "VmRSS:   1234 kB", trimming the rest leaves "1234 kB", whose first word gives 1234.
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

}  // namespace

std::int64_t residentKiB() { return statusKiB("VmRSS"); }

std::int64_t peakResidentKiB() { return statusKiB("VmHWM"); }

std::int64_t heapInUseBytes() {
#ifdef ZEMBRIX_SANITIZER_HEAP
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    // glibc counts blocks obtained through mmap apart from the arenas, so large allocations would
    // be missed without hblkhd.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

bool isHeapFromSanitizer() {
#ifdef ZEMBRIX_SANITIZER_HEAP
    return true;
#else
    return false;
#endif
}

int threadCount() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

int settledThreadCount(int expected, std::chrono::milliseconds within) {
    constexpr auto kPoll = std::chrono::milliseconds(5);
    const auto until = std::chrono::steady_clock::now() + within;
    int count = threadCount();
    // A count already at or below expected returns without sleeping; on timeout the last, possibly
    // higher count is returned, so the caller has to compare it.
    while (count > expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kPoll);
        count = threadCount();
    }
    return count;
}
