#include "playlist/file_records.h"
#include "playlist/record_keys.h"
#include "playlist/record_values.h"
#include "tests/playlist/playlist_fixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A writer killed with SIGKILL at random points of its saves never leaves a
// store whose records fail to decode or lose the saves before the last.
TEST(RecordsCrash, KillingAWriterMidSaveKeepsTheRecords) {
    QTemporaryDir dir;
    const QString database = dir.filePath("store.sqlite");
    for (int run = 0; run < 5; ++run) {
        QProcess writer;
        writer.start(qEnvironmentVariable("RECORD_WRITER"), {database, dir.filePath("media")});
        ASSERT_TRUE(writer.waitForStarted());
        ASSERT_TRUE(writer.waitForReadyRead(20000));
        QThread::msleep(37 + 23 * run);
        writer.kill();
        writer.waitForFinished();

        playlist_test::Library reader(database);
        const std::optional<QVariantMap> total = reader.records.totalFdFlsDic();
        ASSERT_TRUE(total) << "run " << run;
        EXPECT_FALSE(mapAt(*total, record_keys::ttfile).isEmpty());
        EXPECT_EQ(urlsFromArray(mapAt(mapAt(*total, record_keys::ttfolder), record_keys::rcplist1)
                                    .value(record_keys::lurls))
                      .size(),
                  50);
        EXPECT_TRUE(reader.records.recentFdFlsDic());
    }
}

}  // namespace
