// The store shared between processes: a writer killed at any moment, and two
// writers at once. The other process is platform_store_writer.
#include "log_capture.h"
#include "platform/defaults.h"
#include "store_file.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

const QString kWriter = QStringLiteral(ZEMBRIX_STORE_WRITER_PATH);

// Kills of the writer; each lands at a random moment of its write loop.
constexpr int kKills = 50;
// The longest wait before a kill, in microseconds: a few dozen writes' time.
constexpr int kMaxKillDelayUs = 30000;
// Writes of each of the two concurrent writers.
constexpr int kBurstWrites = 300;

struct StoreContents {
    qint64 counter = 0;
    qint64 recordNumber = 0;
    bool recordIntact = false;
};

StoreContents readBack(const QString& path) {
    Defaults store(path);
    StoreContents contents;
    contents.counter = store.integerForKey(QStringLiteral("Counter"));
    const QVariantMap record = store.dictionaryForKey(QStringLiteral("Record"));
    contents.recordNumber = record.value(QStringLiteral("n")).toLongLong();
    const QByteArray payload = record.value(QStringLiteral("payload")).toByteArray();
    contents.recordIntact = !payload.isEmpty() && payload.count(char('a' + contents.recordNumber % 26)) == payload.size();
    return contents;
}

TEST(StoreAcrossProcesses, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValue) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zembrix/settings.sqlite3"));
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayUs);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);

    qint64 previous = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess writer;
        writer.start(kWriter, {QStringLiteral("loop"), path});
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << "kill " << kill << ": " << writer.readAllStandardError().data();
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "the writer stopped by itself: a write failed";

        LogCapture log;
        const StoreContents contents = readBack(path);
        EXPECT_TRUE(log.lines().isEmpty()) << "kill " << kill << ": " << log.lines().join(u'\n').toStdString();
        EXPECT_GT(contents.counter, previous) << "kill " << kill;
        EXPECT_TRUE(contents.recordIntact) << "kill " << kill;
        // The record is written just before the counter: it is that write or the next.
        EXPECT_TRUE(contents.recordNumber == contents.counter || contents.recordNumber == contents.counter + 1)
            << "kill " << kill << ": record " << contents.recordNumber << ", counter " << contents.counter;
        previous = contents.counter;
    }
    EXPECT_TRUE(store_file::asideFiles(path, QStringLiteral("broken")).isEmpty());
}

TEST(StoreAcrossProcesses, TwoWritersAtOnceLoseNoWriteAndTheLastWins) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zembrix/settings.sqlite3"));
    const QStringList prefixes{QStringLiteral("A"), QStringLiteral("B")};
    std::vector<std::unique_ptr<QProcess>> writers;
    // Both start on a file that does not exist yet, so they also race to create it.
    for (const QString& prefix : prefixes) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(kWriter, {QStringLiteral("burst"), path, prefix, QString::number(kBurstWrites)});
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().data();
    }
    LogCapture log;
    Defaults store(path);
    for (const QString& prefix : prefixes) {
        for (int i = 0; i < kBurstWrites; ++i)
            ASSERT_EQ(store.objectForKey(prefix + QString::number(i)), QVariant(qint64(i))) << prefix.toStdString() << i;
    }
    EXPECT_TRUE(prefixes.contains(store.stringForKey(QStringLiteral("Shared"))));
    EXPECT_EQ(store.storedKeys().size(), 2 * kBurstWrites + 1);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(store_file::asideFiles(path, QStringLiteral("broken")).isEmpty());
}

}  // namespace
