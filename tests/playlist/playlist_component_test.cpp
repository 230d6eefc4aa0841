// The playlist component on its own: real files in a scratch folder, the
// records in the test's store, and fakes for everything it asks of the rest
// of the player. A load is only recorded, so these tests judge what the
// playlist decides to load and what it keeps, not how a movie plays (the
// controller tests play them).
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "platform/single_instance.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/where_folder.h"
#include "tests/playlist/playlist_fixtures.h"
#include "tests/test_support.h"
#include "window/ui/my_view.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using playlist_test::names;

namespace {

// One request to load a movie, as the component made it; the flag tells whether playback was to
// start by itself.
struct Load {
    QString path;
    bool automaticStartPlay = false;
};

// What the component asks of the rest of the player, answered and counted.
struct FakePlayer {
    // Owns the menu items. The handlers connected in needs() use the item itself as context, so
    // they end with it.
    std::map<QString, std::unique_ptr<QAction>> actions;
    std::vector<Load> loads;
    std::optional<double> position;  // the loaded movie's, once it auto-played
    int activities = 0;
    int indicatorStops = 0;
    int forwardRequests = 0;
    int startsPlaying = 0;
    int openPanels = 0;
    int fileListsShown = 0;
    int nothingPlayable = 0;
    // Stands for the table's selection, with -1 for no row. Tests write it to select a row, and
    // the component changes it through selectRowAlone.
    int selectedRow = -1;

    FakePlayer() {
        for (const char* name : {"nextFileMenuItem", "prevFileMenuItem", "autoPlayMenuItem"}) {
            auto action = std::make_unique<QAction>();
            action->setObjectName(QString::fromLatin1(name));
            actions[QString::fromLatin1(name)] = std::move(action);
        }
        // A checkable action flips its check mark in trigger() before it emits triggered, so a
        // handler sees the new state.
        autoPlay()->setCheckable(true);
    }
    QAction* autoPlay() { return actions.at(QStringLiteral("autoPlayMenuItem")).get(); }

    // The callbacks hold a plain pointer to this object, so the fake has to outlive the controller
    // that receives them.
    PlaylistController::Needs needs() {
        PlaylistController::Needs n;
        n.menuAction = [this](const QString& name) {
            const auto found = actions.find(name);
            // An unknown name gives null here, while registering a handler for an unknown name
            // below fails the test. The three names made in the constructor are thus the commands
            // the component may handle.
            return found == actions.end() ? nullptr : found->second.get();
        };
        n.setCommandHandler = [this](const QString& name, std::function<void(QAction*)> handler) {
            const auto found = actions.find(name);
            ASSERT_NE(found, actions.end()) << name.toStdString();
            QAction* item = found->second.get();
            QObject::connect(item, &QAction::triggered, item, [item, handler] { handler(item); });
        };
        n.movieControlBar = [] { return nullptr; };
        n.beginActivity = [this] { ++activities; };
        n.stopLoadingIndicator = [this] { ++indicatorStops; };
        n.bringMainWindowForward = [this] { ++forwardRequests; };
        n.pathsOfDrop = [](const Notification&) { return QStringList(); };
        n.loadEntry = [this](const QUrl& url, bool automatic) { loads.push_back({url.path(), automatic}); };
        // A movie counts as loaded as soon as one load was asked for; nothing is decoded, and the
        // position stays empty until a test sets it.
        n.isMovieLoaded = [this] { return !loads.empty(); };
        n.loadedMoviePosition = [this] { return position; };
        n.isSilentInNativeMode = [] { return false; };
        n.startNextLoadPlaying = [this] { ++startsPlaying; };
        n.openFile = [this] { ++openPanels; };
        n.returnPlaylistToFileList = [] {};
        n.reloadPlaylistTable = [](bool) {};
        n.showPlaylistItemCount = [](qsizetype) {};
        n.showFileList = [this] { ++fileListsShown; };
        n.showNothingPlayable = [this] { ++nothingPlayable; };
        n.firstSelectedRow = [this] { return selectedRow; };
        n.selectRowAlone = [this](int row) { selectedRow = row; };
        n.reloadCaptionsOfCurrentMovie = [] {};
        return n;
    }
};

// Gives each test a scratch folder with three episodes and one unrelated movie, a scripted alert
// presenter, and a controller wired to a fresh FakePlayer.
class PlaylistComponent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The standard store outlives a single test. Without this, a test could reopen what an
        // earlier one remembered or inherit its Auto Play setting.
        for (const char* key : {"QRWRecentIsFolder", "QRWRecentFdFlsData", "QRWTotalFdFlsData", "WhereURLData", "AutoPlay"})
            Defaults::standard().removeObjectForKey(QString::fromLatin1(key));
        // Keeps the presenter that was installed before, so that TearDown can put it back for the
        // tests that follow.
        previous = Alerts::install(alerts);
        // All four movies are copies of one clip, so the tests can tell them apart by name only.
        const QString clip = test_support::mediaPath(QStringLiteral("playlist_episode.mkv"));
        for (const char* name : {"Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv", "Other.mkv"})
            ASSERT_TRUE(QFile::copy(clip, dir.filePath(QString::fromLatin1(name))));
        makePlaylist();
    }
    void TearDown() override {
        playlist.reset();
        Alerts::install(previous);
    }

    void makePlaylist() {
        // The old controller goes before the FakePlayer its callbacks point to is replaced. The
        // standard store is left alone, so calling this in the middle of a test acts as a restart:
        // the counters begin at zero, but the records remain.
        playlist.reset();
        player = std::make_unique<FakePlayer>();
        playlist = std::make_unique<PlaylistController>(engine, continueOpenMutex, player->needs());
        playlist->install();
    }
    // Pads the number to two digits, so 3 gives "Show.S01E03.mkv".
    QString episode(int n) const { return dir.filePath(QStringLiteral("Show.S01E%1.mkv").arg(n, 2, 10, QLatin1Char('0'))); }
    void chooseWhereFolder() {
        adoptWhereFolder(playlist->whereFolder(), QUrl::fromLocalFile(dir.path()), Defaults::standard());
    }
    // The tests check the outcome right after this call without running an event loop, so the
    // component has to handle a drop inside the post.
    void drop(const QStringList& paths) {
        NotificationCenter::defaultCenter().post(kDraggedFilePaths, nullptr, {{QStringLiteral("filePaths"), paths}});
    }
    QStringList playList() const { return names(playlist->model().plist1.playList()); }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedAlerts> alerts = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous;
    MyCAOpenGLLayer engine;
    NamedMutex continueOpenMutex{"continueOpen", lock_rank::continueOpen};
    // Declared before the controller and so destroyed after it, which keeps the callbacks valid to
    // the end.
    std::unique_ptr<FakePlayer> player;
    std::unique_ptr<PlaylistController> playlist;
};

TEST_F(PlaylistComponent, ADroppedEpisodeBecomesItsSeriesAndIsLoadedOnce) {
    chooseWhereFolder();
    // setChecked emits toggled but not triggered, so the command handler connected in needs() does
    // not run here.
    player->autoPlay()->setChecked(true);
    drop({episode(3)});
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_EQ(playList(), QStringList({"Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv"}));
    // Only episode 3 was dropped; its two siblings are listed before it, so it stands at index 2,
    // counted from 0. Other.mkv lies in the same folder but is no part of the series.
    EXPECT_EQ(playlist->current().indexPlay, 2);
    EXPECT_EQ(playlist->current().url().path(), episode(3));
    ASSERT_EQ(player->loads.size(), 1u);
    EXPECT_EQ(player->loads[0].path, episode(3));
    EXPECT_TRUE(player->loads[0].automaticStartPlay);
    EXPECT_EQ(player->forwardRequests, 1);
    EXPECT_EQ(playlist->playlistMode(), 1);
    EXPECT_GE(player->fileListsShown, 1);
}

TEST_F(PlaylistComponent, AutoPlayOffLoadsTheDroppedEpisodeWithoutStartingIt) {
    // SetUp removed the AutoPlay setting and the menu item starts unchecked, so Auto Play is off
    // without further steps.
    drop({episode(1)});
    ASSERT_EQ(player->loads.size(), 1u);
    EXPECT_FALSE(player->loads[0].automaticStartPlay);
    // The menu item toggles the setting and itself.
    player->autoPlay()->trigger();
    EXPECT_TRUE(player->autoPlay()->isChecked());
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("AutoPlay")), 1);
}

TEST_F(PlaylistComponent, FileManagerRequestsWithinHalfASecondAreOneRequest) {
    // Posts one notification for each file, so that two calls make two separate requests.
    auto request = [](const QString& path) {
        NotificationCenter::defaultCenter().post(kDesktopDraggedFileURLNotification, nullptr,
                                                 {{QStringLiteral("fileURL"), QUrl::fromLocalFile(path)}});
    };
    request(dir.filePath(QStringLiteral("Other.mkv")));
    request(episode(1));
    EXPECT_TRUE(playlist->isBatchingDesktopRequests());
    // Nothing may load before the event loop runs, because the batch is still open for more files.
    EXPECT_TRUE(player->loads.empty());
    ASSERT_TRUE(test_support::waitUntil([&] { return !player->loads.empty(); }, 20000));
    // The second request's turn comes too, and finds nothing left to open.
    EXPECT_TRUE(test_support::holdsFor([&] { return player->loads.size() == 1u; }, 1000));
    EXPECT_FALSE(playlist->isBatchingDesktopRequests());
    // The window comes forward once for each request, although both together lead to a single
    // load.
    EXPECT_EQ(player->forwardRequests, 2);
    // The two requested files bring in the missing siblings, episodes 2 and 3, which makes four
    // files. The title names the first in order and counts the other three.
    EXPECT_EQ(names(playlist->model().groups.openedVideoFileURLs),
              QStringList({"Other.mkv", "Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv"}));
    EXPECT_EQ(playlist->model().groups.openedListTitles.value(0), QStringLiteral("Other and 3 more"));
    EXPECT_EQ(playlist->entryCount(), 4);
}

TEST_F(PlaylistComponent, LaunchFilesOpenAtOnceAndALaterFileManagerBurstIsStillOneRequest) {
    // No event loop runs between the post and the checks: the load is asked
    // for inside the post, with no timer in between.
    NotificationCenter::defaultCenter().post(
        kLaunchFilePathsNotification, nullptr,
        {{QStringLiteral("filePaths"), QStringList({QStringLiteral("relative.mkv"), episode(2)})}});
    ASSERT_EQ(player->loads.size(), 1u);
    EXPECT_EQ(player->loads[0].path, episode(2));
    EXPECT_FALSE(playlist->isBatchingDesktopRequests());
    EXPECT_EQ(player->forwardRequests, 1);
    EXPECT_EQ(playlist->entryCount(), 3);  // the relative path was left out; the series was found

    postDesktopDraggedFileURLs({dir.filePath(QStringLiteral("Other.mkv")), episode(1)});
    EXPECT_TRUE(playlist->isBatchingDesktopRequests());
    // Still the load of the launch; the burst has only been collected so far.
    EXPECT_EQ(player->loads.size(), 1u);
    ASSERT_TRUE(test_support::waitUntil([&] { return player->loads.size() == 2u; }, 20000));
    EXPECT_TRUE(test_support::holdsFor([&] { return player->loads.size() == 2u; }, 1000));
    // The burst replaces the launch's group of three instead of adding to it, so four entries
    // remain, not seven.
    EXPECT_EQ(playlist->model().groups.openedListTitles.value(0), QStringLiteral("Other and 3 more"));
    EXPECT_EQ(playlist->entryCount(), 4);
}

// Covers both ways to end up with no usable file: an empty list, and a list whose only path is
// relative. Neither may even bring the window forward.
TEST_F(PlaylistComponent, AnEmptyLaunchOpensNothing) {
    postLaunchFilePaths({});
    NotificationCenter::defaultCenter().post(kLaunchFilePathsNotification, nullptr,
                                             {{QStringLiteral("filePaths"), QStringList({QStringLiteral("a.mkv")})}});
    EXPECT_TRUE(player->loads.empty());
    EXPECT_EQ(player->forwardRequests, 0);
}

TEST_F(PlaylistComponent, NextAndPreviousCarryTheChoicesForwardOnly) {
    chooseWhereFolder();
    drop({episode(1)});
    ASSERT_EQ(playlist->entryCount(), 3);
    // The fake reports this as the position of the loaded movie, and the step to the next entry
    // has to store it for episode 1 before leaving it.
    player->position = 12.0;
    playlist->current().reOpenAudioIdx = 1;
    playlist->clickNextFileButton();
    EXPECT_EQ(playlist->current().url().path(), episode(2));
    EXPECT_EQ(playlist->current().reOpenAudioIdx, 1);
    EXPECT_EQ(playlist->model().plist1.playAudio().value(0), 1);
    EXPECT_DOUBLE_EQ(playlist->model().plist1.playTime().value(0), 12.0);  // where the left entry was
    // Gives episode 2 a different choice from episode 1. If stepping back carried choices along,
    // episode 1 would now come up without a sound track instead of with track 1.
    playlist->current().reOpenAudioIdx = kNoAudioTrack;
    playlist->clickPrevFileButton();
    EXPECT_EQ(playlist->current().url().path(), episode(1));
    EXPECT_EQ(playlist->current().reOpenAudioIdx, 1);  // its own stored choice, nothing carried back
    // The drop, the step forward and the step back make three loads.
    ASSERT_EQ(player->loads.size(), 3u);
    playlist->clickPrevFileButton();  // the first entry: nothing happens
    EXPECT_EQ(player->loads.size(), 3u);
    EXPECT_EQ(playlist->current().url().path(), episode(1));
}

// Begins at the second of three entries, so exactly one step is left: the first call loads episode
// 3, and the second must leave both the load count and the current entry as they are.
TEST_F(PlaylistComponent, TheEndOfAMovieLoadsTheFollowingEntryAndStartsIt) {
    chooseWhereFolder();
    drop({episode(2)});
    ASSERT_EQ(player->loads.size(), 1u);
    playlist->continueWithFollowingEntryAfterEnd();
    ASSERT_EQ(player->loads.size(), 2u);
    EXPECT_EQ(player->loads[1].path, episode(3));
    EXPECT_TRUE(player->loads[1].automaticStartPlay);  // whatever Auto Play says
    playlist->continueWithFollowingEntryAfterEnd();  // the last entry: nothing follows
    EXPECT_EQ(player->loads.size(), 2u);
    EXPECT_EQ(playlist->current().url().path(), episode(3));
}

TEST_F(PlaylistComponent, ThePlayedMarkReachesTheEntryOfThePlaylist) {
    chooseWhereFolder();
    drop({episode(2)});
    playlist->markCurrentEntryPlayed();
    EXPECT_TRUE(playlist->current().reOpenDone);
    // The mark has to be set in the list as well as on the current entry, and only at index 1,
    // where episode 2 stands.
    EXPECT_EQ(playlist->model().plist1.playDone(), QList<bool>({false, true, false}));
}

TEST_F(PlaylistComponent, ADoubleClickedRowLoadsThatEntry) {
    chooseWhereFolder();
    drop({episode(1)});
    // Selects the row as a click in the table would; the component reads it back through
    // firstSelectedRow.
    player->selectedRow = 2;
    playlist->doubleClickedAtTableView();
    ASSERT_EQ(player->loads.size(), 2u);
    EXPECT_EQ(player->loads[1].path, episode(3));
    EXPECT_EQ(playlist->current().indexPlay, 2);
    // Double-clicking the playing row loads nothing and clears the selection.
    playlist->doubleClickedAtTableView();
    // Row 2 is the current entry by now, so the count stays at the two loads from the drop and the
    // first double click.
    EXPECT_EQ(player->loads.size(), 2u);
    EXPECT_EQ(player->selectedRow, -1);
}

TEST_F(PlaylistComponent, ARestoredGroupWithoutFilesFallsBackToTheNextGroup) {
    const QString one = dir.filePath("Season 1");
    const QString two = dir.filePath("Season 2");
    for (const QString& folder : {one, two}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(episode(1), folder + "/Ep 1.mkv"));
    }
    // The folders are dropped in reverse, yet the groups come out in natural order and the first
    // of them is played.
    drop({two, one});
    EXPECT_EQ(playlist->model().groups.openedListTitles, QStringList({"Season 1", "Season 2"}));
    EXPECT_EQ(playlist->current().url().path(), one + "/Ep 1.mkv");
    playlist->storePlaybackRecordsAtQuit();

    // Removes only the movie and leaves its folder in place. The first group therefore still
    // exists at index 0 but has nothing to play, and reopening has to move on to index 1.
    ASSERT_TRUE(QFile::remove(one + "/Ep 1.mkv"));
    makePlaylist();  // a new run
    playlist->reOpenFile();
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_EQ(playlist->model().groups.indexList, 1);
    EXPECT_EQ(playlist->current().url().path(), two + "/Ep 1.mkv");
    ASSERT_FALSE(player->loads.empty());
    EXPECT_EQ(player->loads.back().path, two + "/Ep 1.mkv");
    // Reopening asks for playback to start, and since the second group had a movie, the open panel
    // is not needed.
    EXPECT_EQ(player->startsPlaying, 1);
    EXPECT_EQ(player->openPanels, 0);
}

TEST_F(PlaylistComponent, ReOpeningWithNothingRememberedOffersTheOpenPanel) {
    // SetUp cleared the records, so there is no group to restore: the player is told that nothing
    // is playable, and the open panel is asked for once.
    playlist->reOpenFile();
    EXPECT_TRUE(player->loads.empty());
    EXPECT_EQ(player->nothingPlayable, 1);
    EXPECT_EQ(player->openPanels, 1);
}

TEST_F(PlaylistComponent, AFolderWithNoMovieSaysSoAndLoadsNothing) {
    const QString empty = dir.filePath(QStringLiteral("Nothing here"));
    ASSERT_TRUE(QDir().mkpath(empty));
    // A resource fork, an empty file and the folder's view settings: none is a movie.
    ASSERT_TRUE(test_support::writeFile(empty + QStringLiteral("/._Ep 1.mkv"), QByteArray(4096, 'x')));
    // This name is that of an ordinary movie, so its size of 0 has to rule it out. The resource
    // fork above has 4096 bytes, so there it cannot be the size.
    ASSERT_TRUE(test_support::writeFile(empty + QStringLiteral("/Ep 2.mkv"), QByteArray()));
    ASSERT_TRUE(test_support::writeFile(empty + QStringLiteral("/.DS_Store"), QByteArray(64, 'x')));
    drop({empty});
    ASSERT_EQ(alerts->shown.size(), 1u);
    EXPECT_EQ(alerts->shown[0].title, localized(QStringLiteral("EMPTYFOLDER")));
    // The alert has to name the folder, so that the user can tell which one held nothing.
    EXPECT_TRUE(alerts->shown[0].text.contains(empty)) << alerts->shown[0].text.toStdString();
    EXPECT_TRUE(playlist->model().plist1.isEmpty());
    EXPECT_TRUE(player->loads.empty());
    EXPECT_EQ(player->nothingPlayable, 1);
}

}  // namespace
