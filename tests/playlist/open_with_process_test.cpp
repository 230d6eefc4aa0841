// The file manager's open-with, as processes: a running player, then a second
// `zembrix FILE FILE` launch. The launch hands its files over and exits; the
// running player opens both files as one request (the half-second batching of
// requests that arrive one by one is tested in process, where the timing is
// the test's own).
#include "platform/defaults.h"
#include "platform/single_instance.h"
#include "playlist/playback_records.h"
#include "playlist/recent_records.h"
#include "playlist/record_keys.h"
#include "playlist/record_values.h"
#include "tests/test_support.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString playerPath() { return qEnvironmentVariable("ZEMBRIX_APP"); }

bool playerAnswers() {
    QLocalSocket probe;
    probe.connectToServer(SingleInstance().socketPath());
    return probe.waitForConnected(200);
}

// The files of the last opening request, as the running player stored them.
QStringList recentVideoFiles() {
    Defaults store(Defaults::standardDatabasePath());
    const PlaybackRecords records(store);
    const std::optional<QVariantMap> videos = getSavedRecentVideoDicFromRecentFdFlsDic(records.recentFdFlsDic());
    QStringList paths;
    if (videos)
        for (const QUrl& url : urlsFromArray(videos->value(record_keys::lurls))) paths.append(url.path());
    return paths;
}

TEST(OpenWith, ASecondLaunchHandsItsFilesToTheRunningPlayer) {
    QTemporaryDir dir;
    const QString alpha = dir.filePath("Alpha.mkv");
    const QString beta = dir.filePath("Beta.mkv");
    ASSERT_TRUE(QFile::copy(test_support::mediaPath("playlist_episode.mkv"), alpha));
    ASSERT_TRUE(QFile::copy(test_support::mediaPath("playlist_episode.mkv"), beta));
    Defaults(Defaults::standardDatabasePath()).removeObjectForKey(record_keys::recentFdFlsData);

    QProcess player;
    player.start(playerPath(), {});
    ASSERT_TRUE(player.waitForStarted());
    ASSERT_TRUE(test_support::waitUntil(playerAnswers, 20000)) << player.readAllStandardError().toStdString();

    // The desktop entry's %F: one launch with every file the user opened.
    QProcess launch;
    launch.start(playerPath(), {beta, alpha});
    ASSERT_TRUE(launch.waitForFinished(30000));
    EXPECT_EQ(launch.exitCode(), 0);
    EXPECT_TRUE(test_support::waitUntil([] { return recentVideoFiles().size() == 2; }, 15000));
    EXPECT_EQ(recentVideoFiles(), QStringList({alpha, beta}));

    player.terminate();
    ASSERT_TRUE(player.waitForFinished(20000));
    EXPECT_EQ(player.exitCode(), 0);
}

}  // namespace
