// One episode opened on a fresh configuration: the whole series beside it
// plays, in order, each episode with the caption file beside it, with no
// where folder chosen; the durations fill in and are remembered in the store.
#include "app/ui/app_controller.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/notification_center.h"
#include "playlist/duration_cache.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/playlist_controller.h"
#include "subtitles/my_subtitle.h"
#include "tests/playlist/playlist_fixtures.h"
#include "tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using playlist_test::names;

namespace {

constexpr int kEpisodes = 10;

QString episodeName(int n) { return QStringLiteral("Drama.E%1").arg(n, 2, 10, QLatin1Char('0')); }

struct Played {
    QString entry;
    QStringList captionFiles;
};

TEST(Series, OneEpisodeOpenedPlaysTheFolderInOrderWithTheCaptionsBesideEach) {
    // A fresh configuration: no store at all, so no where folder either.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zembrix"))
        .removeRecursively();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString clip = test_support::mediaPath(QStringLiteral("playlist_short_episode.mkv"));
    for (int n = 1; n <= kEpisodes; ++n) {
        ASSERT_TRUE(QFile::copy(clip, dir.filePath(episodeName(n) + QStringLiteral(".mkv"))));
        const QByteArray cue = "1\n00:00:00,100 --> 00:00:01,200\nEpisode " + QByteArray::number(n) + "\n";
        ASSERT_TRUE(test_support::writeFile(dir.filePath(episodeName(n) + QStringLiteral(".srt")), cue));
    }
    ASSERT_TRUE(test_support::writeFile(dir.filePath(QStringLiteral("notes.txt")), "not a video"));
    auto alerts = std::make_shared<ScriptedAlerts>();
    const std::shared_ptr<AlertPresenter> previous = Alerts::install(alerts);

    AppController c;
    c.awakeFromNib();
    NotificationCenter::defaultCenter().post(QStringLiteral("MYDraggedFilePaths"), nullptr,
                                             {{QStringLiteral("filePaths"), QStringList{dir.filePath("Drama.E01.mkv")}}});
    QStringList expected;
    for (int n = 1; n <= kEpisodes; ++n) expected.append(episodeName(n) + QStringLiteral(".mkv"));
    ASSERT_EQ(names(c.playlistModel()->plist1.playList()), expected);
    EXPECT_EQ(c.playlistModel()->current.indexPlay, 0);

    // Each entry the player moves to, with the caption files loaded for it.
    QList<Played> played;
    const bool reachedTheEnd = test_support::waitUntil([&] {
        const QString entry = c.currentEntry().url().fileName();
        if (c.isAutoPlayed && c.iSubtitle() && (played.isEmpty() || played.last().entry != entry)) {
            QStringList files;
            for (const QUrl& url : c.iSubtitle()->subtitleFileURLs()) files.append(url.fileName());
            played.append({entry, files});
        }
        return c.playlistModel()->plist1.playDone().value(kEpisodes - 1);
    }, 120000);
    ASSERT_TRUE(reachedTheEnd) << played.size() << " entries played";
    ASSERT_EQ(played.size(), kEpisodes);
    for (int n = 1; n <= kEpisodes; ++n) {
        EXPECT_EQ(played.at(n - 1).entry, episodeName(n) + QStringLiteral(".mkv"));
        EXPECT_EQ(played.at(n - 1).captionFiles, QStringList{episodeName(n) + QStringLiteral(".srt")});
    }
    EXPECT_TRUE(alerts->shown.empty()) << alerts->shown.front().text.toStdString();

    // The durations came in the background and went to the store.
    EXPECT_TRUE(test_support::waitUntil([&] { return !c.playlist()->durationCache().isFilling(); }, 20000));
    EXPECT_EQ(c.playlistModel()->plist1.playSize().value(kEpisodes - 1), QStringLiteral("0:01"));  // whole seconds of 1.6
    EXPECT_EQ(Defaults::standard().dictionaryForKey(kDurationRecordKey).size(), kEpisodes);
    c.cleanBeforeLoading();
    Alerts::install(previous);
}

}  // namespace
