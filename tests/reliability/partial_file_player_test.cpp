// A cut-short episode through the whole player under Xvfb: the first tenth of
// a ten-second Matroska file, followed in the playlist by the whole file. The
// player plays the pictures the cut file holds and then moves on to the next
// entry by itself, as at the end of any movie (it used to sit at 0:00).
#include "app/ui/app_controller.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/notification_center.h"
#include "playlist/playlist_model.h"
#include "tests/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr double kKeptFraction = 0.1;
// The cut file plays for about a second; loading and the end detection add a few.
constexpr int kNextEntryWithinMs = 20000;

TEST(PartialFilePlayer, ACutShortEpisodePlaysWhatItHoldsAndTheNextEntryFollows) {
    Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
    for (const char* key : {"QRWRecentIsFolder", "QRWRecentFdFlsData", "QRWTotalFdFlsData", "WhereURLData"})
        Defaults::standard().removeObjectForKey(QString::fromLatin1(key));
    auto alerts = std::make_shared<ScriptedAlerts>();
    auto previous = Alerts::install(alerts);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile whole(test_support::mediaPath(QStringLiteral("partial_source.mkv")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = dir.filePath(QStringLiteral("Cut.S01E01.mkv"));
    const QString next = dir.filePath(QStringLiteral("Cut.S01E02.mkv"));
    ASSERT_TRUE(test_support::writeFile(cut, bytes.left(qsizetype(double(bytes.size()) * kKeptFraction))));
    ASSERT_TRUE(test_support::writeFile(next, bytes));

    AppController c;
    c.awakeFromNib();
    NotificationCenter::defaultCenter().post(QStringLiteral("MYDraggedFilePaths"), nullptr,
                                             {{QStringLiteral("filePaths"), QStringList{cut, next}}});
    ASSERT_TRUE(alerts->shown.empty()) << alerts->shown.front().text.toStdString();
    ASSERT_EQ(c.currentEntry().url().path(), cut);

    // Pictures that reached the presenter: shown, or dropped as late by a
    // machine too busy to show them in time (a sanitizer's, a loaded one's).
    std::int64_t playedOfCut = 0;
    const bool followed = test_support::waitUntil(
        [&] {
            if (c.currentEntry().url().path() == cut) {
                const PlaybackStatistics::Figures figures = c.myGLLayer->playbackStatistics();
                playedOfCut = std::max(playedOfCut, figures.presented + figures.droppedLate);
            }
            return c.playlistModel()->current.indexPlay == 1;
        },
        kNextEntryWithinMs);
    ASSERT_TRUE(followed) << "the player stayed on the cut file at " << c.finalCurrentTimeSecForFF() << " s";
    EXPECT_GT(playedOfCut, 10) << "the cut file holds about 25 pictures";
    EXPECT_EQ(c.currentEntry().url().path(), next);
    EXPECT_TRUE(c.playlistModel()->plist1.playDone().value(0));  // the cut episode counts as played
    EXPECT_TRUE(alerts->shown.empty());
    c.cleanBeforeLoading();
    Alerts::install(previous);
}

}  // namespace
