// The playlist through the whole controller, under Xvfb, on generated episodes:
// opening an episode from the where folder, quitting in the middle, resuming
// after a restart with the same choices, the played mark at the end, a second
// launch's paths batched into one request, the open panel and Open Recent.
// What the playlist decides on its own is tested on the component
// (playlist_component_test.cpp).
#include "app/ui/app_controller.h"
#include "window/ui/my_window.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/single_instance.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
#include "playlist/recent_opened.h"
#include "playlist/ui/open_commands.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/where_folder.h"
#include "tests/playlist/playlist_fixtures.h"
#include "tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using playlist_test::names;

namespace {

// The component's class has the same name; inside this unnamed namespace, the plain name means
// this fixture.
class PlaylistController : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
        // The standard store is shared by the tests, so remembered files and the where folder of
        // an earlier test are removed before a controller is made.
        for (const char* key : {"QRWRecentIsFolder", "QRWRecentFdFlsData", "QRWTotalFdFlsData", "WhereURLData"})
            Defaults::standard().removeObjectForKey(QString::fromLatin1(key));
        previous = Alerts::install(alerts);
        const QString clip = test_support::mediaPath(QStringLiteral("playlist_episode.mkv"));
        for (const char* name : {"Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv", "Other.mkv"})
            ASSERT_TRUE(QFile::copy(clip, dir.filePath(QString::fromLatin1(name))));
    }
    void TearDown() override { Alerts::install(previous); }

    QString episode(int n) const { return dir.filePath(QStringLiteral("Show.S01E%1.mkv").arg(n, 2, 10, QLatin1Char('0'))); }

    // Posts the drop and expects the movie to be loaded on return, with no event loop in between.
    // A failed assertion leaves only this helper, not the test that called it.
    void drop(AppController& c, const QStringList& paths) {
        NotificationCenter::defaultCenter().post(QStringLiteral("MYDraggedFilePaths"), nullptr,
                                                 {{QStringLiteral("filePaths"), paths}});
        ASSERT_TRUE(alerts->shown.empty()) << alerts->shown.front().text.toStdString();
        ASSERT_TRUE(c.myGLLayer->isAlsoHaveMovie());
    }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedAlerts> alerts = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous;
};

TEST_F(PlaylistController, AnEpisodeFromTheWhereFolderPlaysInItsSeriesAndResumesAfterARestart) {
    // Lives outside the block because the second controller's position is compared with it after
    // the first controller is gone.
    double quitAt = 0.0;
    {
        AppController c;
        c.awakeFromNib();
        adoptWhereFolder(c.playlist()->whereFolder(), QUrl::fromLocalFile(dir.path()), Defaults::standard());
        drop(c, {episode(3)});
        EXPECT_EQ(names(c.playlistModel()->plist1.playList()), QStringList({"Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv"}));
        EXPECT_EQ(c.playlistModel()->current.indexPlay, 2);
        EXPECT_EQ(c.currentEntry().url().path(), episode(3));
        // The durations fill in after the first picture.
        EXPECT_TRUE(test_support::waitUntil([&] { return c.playlistModel()->plist1.playSize().value(0) == QStringLiteral("0:45"); }, 10000));
        ASSERT_TRUE(test_support::waitUntil([&] { return c.isAutoPlayed; }, 10000));

        // The user picks the second sound track and a caption, then seeks to 0:40 and quits.
        c.currentEntry().reOpenAudioIdx = 1;
        c.currentEntry().reOpenSubtitleIdxs = {QStringLiteral("Show.S01E03#*QRW*SPC*KEY*#srt")};
        // Playback has already begun when this runs, so the step of 39.8 seconds lands near 0:40,
        // and the wait below covers what is still missing. That leaves about five seconds of the
        // 0:45 episode.
        c.seekStepBy(39.8);
        ASSERT_TRUE(test_support::waitUntil([&] { return c.finalCurrentTimeSecForFF() >= 40.0; }, 10000));
        quitAt = c.finalCurrentTimeSecForFF();
        // Posts the quit by hand, since the test's application keeps running. The second
        // controller has only what was stored by the end of this block.
        NotificationCenter::defaultCenter().post(QStringLiteral("NSApplicationWillTerminateNotification"));
        c.cleanBeforeLoading();
    }
    AppController c;
    c.awakeFromNib();
    c.clickPlayPauseButton();  // Play with nothing loaded reopens what was opened last
    ASSERT_TRUE(alerts->shown.empty());
    EXPECT_EQ(names(c.playlistModel()->plist1.playList()), QStringList({"Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv"}));
    EXPECT_EQ(c.currentEntry().url().path(), episode(3));
    // Three seconds before where it was when the user quit; a slow machine plays on a little past 0:40.
    EXPECT_NEAR(c.currentEntry().reOpenCTimeSec, quitAt - 3.0, 0.5);
    EXPECT_EQ(c.currentEntry().reOpenAudioIdx, 1);
    EXPECT_EQ(c.currentEntry().reOpenSubtitleIdxs, QStringList({QStringLiteral("Show.S01E03#*QRW*SPC*KEY*#srt")}));
    ASSERT_TRUE(c.myGLLayer->isAlsoHaveMovie());
    ASSERT_TRUE(test_support::waitUntil([&] { return c.isAutoPlayed; }, 10000));
    // The tolerance is wider than for the stored time above, because the movie is already playing
    // when its position is read.
    EXPECT_NEAR(c.finalCurrentTimeSecForFF(), quitAt - 3.0, 1.5);

    // Played to the end: the entry is marked played and, being the last, nothing follows.
    ASSERT_TRUE(test_support::waitUntil([&] { return c.playlistModel()->plist1.playDone().value(2); }, 30000));
    EXPECT_TRUE(c.playlistModel()->current.reOpenDone);
    c.cleanBeforeLoading();
}

TEST_F(PlaylistController, TwoFileManagerRequestsWithinHalfASecondAreOneRequest) {
    AppController c;
    c.awakeFromNib();
    const QString name = SingleInstance::defaultServerName();
    // What a second `zembrix` launch does with each of its paths.
    auto handOff = [&](const QString& path) {
        // Holds -1 until the launch has its answer, then 1 if the files were taken and 0 if not.
        // The hand-off runs on a thread of its own because the instance that has to answer lives
        // in this thread and needs its event loop, which waitUntil keeps running.
        std::atomic<int> taken{-1};
        std::thread launch([&] { taken = SingleInstance(name).handOffToRunningInstance({path}) ? 1 : 0; });
        test_support::waitUntil([&] { return taken.load() >= 0; }, 5000);
        launch.join();
        return taken == 1;
    };
    EXPECT_TRUE(handOff(dir.filePath("Other.mkv")));
    // A pause of 100 ms lies within the half second, so the second path still joins the first
    // request.
    test_support::pumpEvents(100);
    EXPECT_TRUE(handOff(episode(1)));
    ASSERT_TRUE(test_support::waitUntil([&] { return c.myGLLayer->isAlsoHaveMovie(); }, 10000));
    // Both opened files, then the series siblings found beside them, with no where folder chosen.
    EXPECT_EQ(names(c.playlistModel()->groups.openedVideoFileURLs),
              QStringList({"Other.mkv", "Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv"}));
    // Two requested files and two siblings make four: the first gives the title, and three are
    // left to count.
    EXPECT_EQ(c.playlistModel()->groups.openedListTitles.value(0), QStringLiteral("Other and 3 more"));
    EXPECT_EQ(c.playlistModel()->plist1.count(), 4);
    EXPECT_FALSE(c.playlist()->isBatchingDesktopRequests());
    c.cleanBeforeLoading();
}

TEST_F(PlaylistController, TheOpenPanelOpensWhatWasChosenAndGivesTheMenuItemsBack) {
    AppController c;
    c.awakeFromNib();
    // Enabled by hand first, so that the checks below can see the open panel disable the item and
    // then give it back.
    c.menuAction(QStringLiteral("volumeUpMenuItem"))->setEnabled(true);
    c.openFile();
    // openFile() returns while the panel is still open, so the test can find it under the window
    // and work it like a user.
    auto* panel = c.showWindow->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(c.menuAction(QStringLiteral("volumeUpMenuItem"))->isEnabled());
    // Uses Qt's own dialog, which the test can fill in without a native one on the screen.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->selectFile(episode(2));
    // QFileDialog declares accept() as protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(panel, "accept");
    EXPECT_TRUE(c.menuAction(QStringLiteral("volumeUpMenuItem"))->isEnabled());
    ASSERT_TRUE(test_support::waitUntil([&] { return c.myGLLayer->isAlsoHaveMovie(); }, 10000));
    EXPECT_EQ(c.currentEntry().url().path(), episode(2));
    // No where folder is needed for the series beside the opened episode.
    EXPECT_EQ(names(c.playlistModel()->plist1.playList()), QStringList({"Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv"}));
    // Episode 2 is the second of three, at index 1 counted from 0.
    EXPECT_EQ(c.playlistModel()->current.indexPlay, 1);
    c.cleanBeforeLoading();
}

TEST_F(PlaylistController, TheOpenPanelOpensAChosenFolderAsAFolder) {
    AppController c;
    c.awakeFromNib();
    const QString season = dir.filePath(QStringLiteral("Season 2"));
    ASSERT_TRUE(QDir().mkpath(season));
    ASSERT_TRUE(QFile::copy(episode(1), season + QStringLiteral("/S02E01.mkv")));
    c.openFile();
    auto* panel = c.showWindow->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    // Shows the parent folder first, so that the season is chosen as an item inside it.
    panel->setDirectory(dir.path());
    panel->selectFile(season);
    QMetaObject::invokeMethod(panel, "accept");
    ASSERT_TRUE(test_support::waitUntil([&] { return c.myGLLayer->isAlsoHaveMovie(); }, 10000));
    // Only the movie inside the chosen folder is listed; the episodes beside that folder stay out.
    EXPECT_EQ(names(c.playlistModel()->plist1.playList()), QStringList({"S02E01.mkv"}));
    EXPECT_TRUE(c.playlist()->playbackRecords().getSavedRecentIsFolder());
    c.cleanBeforeLoading();
}

TEST_F(PlaylistController, OpenFolderPlaysTheFolderAndOpenRecentOpensItAgain) {
    // SetUp does not clear this key, and entries left by other tests would upset the exact list
    // checked below.
    Defaults::standard().removeObjectForKey(kRecentOpenedKey);
    AppController c;
    c.awakeFromNib();
    QAction* openFolder = c.menuAction(QStringLiteral("openFolderMenuItem"));
    ASSERT_NE(openFolder, nullptr);
    ASSERT_TRUE(openFolder->isEnabled());
    openFolder->trigger();
    auto* panel = c.showWindow->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setDirectory(dir.path());
    panel->selectFile(dir.path());
    QMetaObject::invokeMethod(panel, "accept");
    ASSERT_TRUE(test_support::waitUntil([&] { return c.myGLLayer->isAlsoHaveMovie(); }, 10000));
    // Opening a folder lists Other.mkv too, while opening an episode brings in only its series.
    EXPECT_EQ(names(c.playlistModel()->plist1.playList()),
              QStringList({"Other.mkv", "Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv"}));
    drop(c, {episode(2)});

    // Newest first: the episode, then the folder; choosing the folder opens it again.
    auto* recent = c.showWindow->findChild<QMenu*>(QStringLiteral("openRecentMenu"));
    ASSERT_NE(recent, nullptr);
    // The menu is never shown in this test, so it is filled by a direct call.
    fillOpenRecentMenu(c, recent);
    QStringList paths;
    QAction* folderItem = nullptr;
    for (QAction* item : recent->actions()) {
        // Items without a path in their data are not recent files, so they are left out of the
        // comparison.
        if (item->data().toString().isEmpty()) continue;
        paths.append(item->data().toString());
        if (item->data().toString() == dir.path()) folderItem = item;
    }
    EXPECT_EQ(paths, QStringList({episode(2), dir.path()}));
    ASSERT_NE(folderItem, nullptr);
    folderItem->trigger();
    ASSERT_TRUE(test_support::waitUntil([&] { return c.playlist()->playbackRecords().getSavedRecentIsFolder(); }, 10000));
    // The dropped episode had brought in a series of three; four entries show that the whole
    // folder is listed again.
    EXPECT_EQ(c.playlistModel()->plist1.count(), 4);
    EXPECT_TRUE(alerts->shown.empty());
    c.cleanBeforeLoading();
}

}  // namespace
