/*
 * Saves one played entry and one group of opened files, then runs the command-line program as its
 * own process and checks the JSON it prints. The inner block closes before that process starts, so
 * the library object that wrote the store is already gone when the records are read.
 */
#include "tests/playlist/playlist_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QJsonObject runRecords() {
    QProcess cli;
    cli.start(qEnvironmentVariable("ZEMBRIX_CLI"), {QStringLiteral("records")});
    EXPECT_TRUE(cli.waitForFinished(20000));
    EXPECT_EQ(cli.exitCode(), 0);
    // Takes the last line alone, so output printed before the JSON does no harm, but the JSON
    // itself has to fit on one line. Text that does not parse gives an empty object, and the
    // caller's lookups then fail on default values.
    const QList<QByteArray> lines = cli.readAllStandardOutput().trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

TEST(CliRecords, ShowsWhatThePlayerRemembers) {
    QTemporaryDir media;
    const QUrl file = playlist_test::makeFile(media.path(), "Show E01.mkv", 10);
    {
        playlist_test::Library lib(Defaults::standardDatabasePath());
        lib.model.plist1.cleanAndAllocPlayBeforeRestoring();
        lib.model.plist1.append(file, {});
        lib.model.takeCurrentEntryAt(0);
        // The position is set on the current entry, not in the list, and is expected back under
        // the file's path in "ttfile".
        lib.model.current.reOpenCTimeSec = 40.0;
        lib.model.groups.openedVideoFileURLs = {file};
        lib.records.saveRecentIsFolder(false);
        lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);
        lib.records.saveRecentFdFlsData(RecentSaveFlag::All, lib.model.groups);
    }
    const QJsonObject records = runRecords();
    EXPECT_EQ(records.value("QRWRecentIsFolder"), QJsonValue(false));
    const QJsonObject total = records.value("QRWTotalFdFlsData").toObject();
    const QJsonObject entry = total.value("ttfile").toObject().value(file.path()).toObject();
    EXPECT_DOUBLE_EQ(entry.value("ctime").toDouble(), 40.0);
    EXPECT_EQ(entry.value("fsize").toInt(), 10);
    const QJsonObject plist1 = total.value("ttfolder").toObject().value("QRWrcplist1").toObject();
    EXPECT_EQ(plist1.value("lurls").toArray().at(0).toString(), file.path());
    const QJsonObject video =
        records.value("QRWRecentFdFlsData").toObject().value("rcvideo").toObject().value(file.path()).toObject();
    EXPECT_EQ(video.value("absolute").toString(), file.path());
    EXPECT_GT(video.value("bookmark").toInt(), 0);  // its length in bytes
}

}  // namespace
