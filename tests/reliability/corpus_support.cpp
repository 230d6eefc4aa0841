/*
 * Runs a watchdog thread for each bounded case and a googletest environment around the whole run.
 * The environment writes a marker and takes a heap baseline before the first case; after the last
 * it reads the marker back, compares the heap and prints the figures. The two halves meet in one
 * atomic counter, which each CaseBound raises as it ends and TearDown prints. The test files call
 * registerCorpus from a static initialiser, so the environment is in place before the run starts.
 */
#include "tests/reliability/corpus_support.h"

#include "platform/defaults.h"
#include "tools/process_figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace reliability {

namespace {

const QString kMarkerKey = QStringLiteral("ReliabilityCorpusMarker");

std::atomic<int> caseCount{0};

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Files beside the store that the store puts aside when it cannot read one.
QStringList filesMovedAside(const QString& databasePath) {
    // The pattern needs a dot and a suffix after the store's full name, so the store itself never
    // matches.
    const QFileInfo store(databasePath);
    return QDir(store.absolutePath()).entryList({store.fileName() + QStringLiteral(".*")}, QDir::Files);
}

class CorpusEnvironment : public testing::Environment {
public:
    CorpusEnvironment(const char* name, long heapGrowthBoundKiB) : name_(name), bound_(heapGrowthBoundKiB) {}

    void SetUp() override {
        timer_.start();
        marker_ = QStringLiteral("%1 %2").arg(QLatin1String(name_)).arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(Defaults::standard().setObject(marker_, kMarkerKey));
        // Taken after the marker write, so what that write allocates is not counted as growth.
        heapAtStartKiB_ = heapInUseBytes() / 1024;
    }

    void TearDown() override {
        // Measured first, before the reopened store and the JSON below add allocations of their
        // own.
        const long growth = long(heapInUseBytes() / 1024 - heapAtStartKiB_);
        Defaults reopened(Defaults::standardDatabasePath());
        EXPECT_EQ(reopened.stringForKey(kMarkerKey), marker_) << "the store lost what was written before the corpus";
        EXPECT_TRUE(filesMovedAside(Defaults::standardDatabasePath()).isEmpty())
            << filesMovedAside(Defaults::standardDatabasePath()).join(u' ').toStdString();
        EXPECT_LT(growth, bound_) << "the idle process kept " << growth << " KiB more heap after the corpus";
        const QJsonObject figures{{QStringLiteral("corpus"), QLatin1String(name_)},
                                  {QStringLiteral("cases"), caseCount.load()},
                                  {QStringLiteral("seconds"), double(timer_.elapsed()) / 1000.0},
                                  {QStringLiteral("peakResidentKiB"), double(peakResidentKiB())},
                                  {QStringLiteral("heapGrowthKiB"), double(growth)}};
        std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
    }

private:
    const char* name_;
    long bound_;
    QString marker_;
    std::int64_t heapAtStartKiB_ = 0;
    QElapsedTimer timer_;
};

}  // namespace

CaseBound::CaseBound(const QString& name, std::chrono::seconds limit)
    : watchdog_([this, name, limit] {
          std::unique_lock lock(mutex_);
          // The predicate covers a case that ended before this wait began, and spurious wake-ups.
          // False means the limit passed with done_ still unset.
          if (finished_.wait_for(lock, limit, [this] { return done_; })) return;
          std::fprintf(stderr, "case '%s' still running after %lld s: a hang\n", qPrintable(name),
                       static_cast<long long>(limit.count()));
          std::abort();
      }) {}

CaseBound::~CaseBound() {
    {
        // Setting the flag under the mutex keeps the notification from falling between the
        // watchdog's check and its sleep.
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    finished_.notify_all();
    // The thread uses this object's members, so it must end before they are destroyed.
    watchdog_.join();
    countCase();
}

void registerCorpus(const char* name, long heapGrowthBoundKiB) {
    // Googletest takes ownership and deletes the environment.
    testing::AddGlobalTestEnvironment(new CorpusEnvironment(name, heapGrowthBoundKiB));
}

void countCase() { ++caseCount; }

QByteArray randomBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString scratchPath(const QString& name) { return QDir(scratch().path()).filePath(name); }

}  // namespace reliability
