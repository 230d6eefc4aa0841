// Shared by the hostile-input tests: a bound on every case (a hang fails with
// the case's name instead of running into CTest's timeout), the figures of a
// corpus run (cases, time, peak memory, heap growth) printed as one JSON line
// when the run ends, a check that the settings store came through intact, and
// small makers of hostile bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace reliability {

// Aborts the process, naming the case, when the case is still running after
// limit. Construct at the start of a case; the case ends with the object.
class CaseBound {
public:
    CaseBound(const QString& name, std::chrono::seconds limit);
    ~CaseBound();
    CaseBound(const CaseBound&) = delete;
    CaseBound& operator=(const CaseBound&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread watchdog_;
};

// Registers the corpus environment of this test executable: before the first
// case it writes a marker into the settings store; after the last it checks the
// marker, that nothing was moved aside, and that the heap of the idle process
// grew less than heapGrowthBoundKiB over the run; then prints the figures:
// {"corpus": name, "cases": n, "seconds": s, "peakResidentKiB": k, "heapGrowthKiB": g}.
void registerCorpus(const char* name, long heapGrowthBoundKiB);
// Counts one case of the figures.
void countCase();

// Deterministic bytes that no format recognises reliably.
QByteArray randomBytes(qsizetype size, unsigned seed);
QByteArray readFile(const QString& path);
// A scratch folder for this test executable, removed at its end.
QString scratchPath(const QString& name);

}  // namespace reliability
