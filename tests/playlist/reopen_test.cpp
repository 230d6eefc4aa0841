/*
 * Tests for rebuilding a playlist from its stored record when the player reopens. A playlist is
 * saved, the model is emptied, files on disk are added or removed, and the reopen call then has to
 * reconcile the record with what it finds. Questions to the user go to scripted alerts, whose
 * answers must be queued before the call that asks.
 */
#include "platform/alerts.h"
#include "playlist/reopen_playlists.h"
#include "tests/playlist/playlist_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using playlist_test::Library;
using playlist_test::makeFile;
using playlist_test::names;

namespace {

// These are paths only: the insertion rule works on names, and no such files are created.
QList<QUrl> urlsOf(const QStringList& names) {
    QList<QUrl> urls;
    for (const QString& name : names) urls.append(QUrl::fromLocalFile("/m/" + name));
    return urls;
}

TEST(NewFileInsertion, GoesBetweenItsNeighboursWithinItsSeries) {
    const struct {
        QStringList list;
        const char* file;
        qsizetype index;
    } cases[] = {
        {{"Show E01.mkv", "Show E02.mkv", "Show E04.mkv"}, "Show E03.mkv", 2},
        {{"Show E01.mkv", "Show E02.mkv"}, "Show E03.mkv", 2},
        {{"Show E02.mkv", "Show E03.mkv"}, "Show E01.mkv", 0},
        // The run of the series ends before Zeta: a later episode goes right after it.
        {{"Show E01.mkv", "Show E02.mkv", "Zeta.mkv"}, "Show E09.mkv", 2},
        {{"Alpha.mkv", "Show E02.mkv", "Zeta.mkv"}, "Show E01.mkv", 1},
        // No entry of its series: natural place in the whole list.
        {{"Alpha.mkv", "Gamma.mkv"}, "Beta.mkv", 1},
        {{"Alpha.mkv", "Gamma.mkv"}, "Omega.mkv", 2},
        {{}, "Show E01.mkv", 0},
        {{"Ep 2.mkv", "Ep 10.mkv"}, "Ep 9.mkv", 1},
    };
    // Numbers inside names compare by value: Ep 9 goes before Ep 10 at index 1, where plain text
    // order would put it last, at 2.
    for (const auto& c : cases)
        EXPECT_EQ(insertionIndexForNewFile(urlsOf(c.list), QUrl::fromLocalFile(QStringLiteral("/m/") + c.file)), c.index)
            << c.file;
}

// Gives each test its own folder, store and scripted alerts.
class Reopen : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path();
        alerts = std::make_shared<ScriptedAlerts>();
        // The presenter is shared beyond this fixture, so the one replaced here is kept and put
        // back in TearDown; otherwise later tests would go on using this script.
        previous = Alerts::install(alerts);
    }
    void TearDown() override { Alerts::install(previous); }

    // Stores a playlist as the player would after playing entry `current`.
    void storePlaylist(const QList<QUrl>& files, qsizetype current, double time, bool folder) {
        lib.model.plist1.cleanAndAllocPlayBeforeRestoring();
        for (const QUrl& file : files) lib.model.plist1.append(file, {});
        lib.model.takeCurrentEntryAt(current);
        lib.model.current.reOpenCTimeSec = time;
        lib.model.current.reOpenAudioIdx = 2;
        // This must come before the save, because Auto uses it to choose between the folder's
        // record and the file playlist's.
        lib.records.saveRecentIsFolder(folder);
        lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);
        // Empties the model, so anything a test sees after reopening was restored from the store.
        lib.model = PlaylistModel();
    }

    QTemporaryDir dir;
    QString root;
    Library lib;
    std::shared_ptr<ScriptedAlerts> alerts;
    std::shared_ptr<AlertPresenter> previous;
};

// Playback backs up a little to give the viewer context: stored at 40.0, it resumes at 37.0. The
// stored audio track returns with it, and the callback receives the number of restored entries.
TEST_F(Reopen, FilePlaylistResumesThreeSecondsBackWithItsChoices) {
    const QUrl e1 = makeFile(root, "Show.S01E01.mkv");
    const QUrl e3 = makeFile(root, "Show.S01E03.mkv");
    storePlaylist({e1, e3}, 1, 40.0, false);
    int shown = 0;
    lib.services.restoredPlaylistShown = [&](qsizetype count) { shown = static_cast<int>(count); };
    makePListWithFileWhenReOpen(lib.model, lib.services, std::nullopt);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(lib.model.current.indexPlay, 1);
    EXPECT_DOUBLE_EQ(lib.model.current.reOpenCTimeSec, 37.0);
    EXPECT_EQ(lib.model.current.reOpenAudioIdx, 2);
    EXPECT_TRUE(alerts->shown.empty());  // outside the where folder: no new files looked for
}

// Three seconds back from 2.0 would be negative, so the position is restored unchanged.
TEST_F(Reopen, ShortPositionsResumeWhereTheyWere) {
    const QUrl e1 = makeFile(root, "a.mkv");
    storePlaylist({e1}, 0, 2.0, false);
    makePListWithFileWhenReOpen(lib.model, lib.services, std::nullopt);
    EXPECT_DOUBLE_EQ(lib.model.current.reOpenCTimeSec, 2.0);
}

// Only files that continue a series in the playlist are offered, so S01E02 is found and
// Unrelated.mkv is not. Declining leaves the stored order alone and does not settle the matter:
// the next reopen asks again.
TEST_F(Reopen, NewEpisodesAreOfferedAndInsertedBetweenNeighbours) {
    const QUrl e1 = makeFile(root, "Show.S01E01.mkv");
    const QUrl e3 = makeFile(root, "Show.S01E03.mkv");
    const QUrl other = makeFile(root, "Zeta.mkv");
    storePlaylist({e1, e3, other}, 0, 10.0, false);
    makeFile(root, "Show.S01E02.mkv");
    makeFile(root, "Unrelated.mkv");
    // New files are looked for only once the folder is inside this one.
    lib.where.whereURL = QUrl::fromLocalFile(root);

    alerts->answers = {1};  // Cancel
    makePListWithFileWhenReOpen(lib.model, lib.services, std::nullopt);
    ASSERT_EQ(alerts->shown.size(), 1u);
    EXPECT_EQ(alerts->shown.at(0).title, "New videos found");
    EXPECT_TRUE(alerts->shown.at(0).text.contains("1"));
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({"Show.S01E01.mkv", "Show.S01E03.mkv", "Zeta.mkv"}));

    alerts->answers = {0};  // Add
    makePListWithFileWhenReOpen(lib.model, lib.services, std::nullopt);
    EXPECT_EQ(names(lib.model.plist1.playList()),
              QStringList({"Show.S01E01.mkv", "Show.S01E02.mkv", "Show.S01E03.mkv", "Zeta.mkv"}));
    // The inserted entry must get a slot in the parallel arrays as well.
    EXPECT_EQ(lib.model.plist1.playTime().size(), 4);
    // An accepted file also joins the opened videos, as if the user had opened it.
    EXPECT_TRUE(thisURLsHaveURL(lib.model.groups.openedVideoFileURLs, QUrl::fromLocalFile(root + "/Show.S01E02.mkv")));
    EXPECT_EQ(lib.model.current.reOpenURL->path(), e1.path());
}

// The deleted file was the current one, at index 1, so the index must drop to 0 to stay inside the
// one-entry list.
TEST_F(Reopen, DeletedFilesLeaveTheRestoredPlaylist) {
    const QUrl a = makeFile(root, "a.mkv");
    const QUrl b = makeFile(root, "b.mkv");
    storePlaylist({a, b}, 1, 10.0, false);
    ASSERT_TRUE(QFile::remove(b.path()));
    makePListWithFileWhenReOpen(lib.model, lib.services, std::nullopt);
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({"a.mkv"}));
    EXPECT_EQ(lib.model.current.indexPlay, 0);
}

// With no record to restore, the existing entries must not be cleared first. The folder variant
// reports this by returning false.
TEST_F(Reopen, NothingStoredLeavesThePlaylistAsItWas) {
    lib.model.plist1.cleanAndAllocPlayBeforeRestoring();
    lib.model.plist1.append(QUrl::fromLocalFile("/keep.mkv"), {});
    makePListWithFileWhenReOpen(lib.model, lib.services, std::nullopt);
    EXPECT_EQ(lib.model.plist1.count(), 1);
    EXPECT_FALSE(makePListWithFolderWhenReOpen(lib.model, lib.services, std::nullopt));
    EXPECT_EQ(lib.model.plist1.count(), 1);
}

// Stored as b, a with b current. Once b is gone its position has no owner, so playback starts at
// the first remaining entry, a.mkv, and the new c.mkv follows it.
TEST_F(Reopen, FolderPlaylistWhoseCurrentFileWasDeletedResumesAtEntryZero) {
    const QUrl a = makeFile(root + "/F", "a.mkv");
    const QUrl b = makeFile(root + "/F", "b.mkv");
    storePlaylist({b, a}, 0, 10.0, true);  // reordered by the user: b first
    ASSERT_TRUE(QFile::remove(b.path()));
    makeFile(root + "/F", "c.mkv");
    alerts->answers = {0};
    EXPECT_TRUE(makePListWithFolderWhenReOpen(lib.model, lib.services, std::nullopt));
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({"a.mkv", "c.mkv"}));
    EXPECT_EQ(lib.model.current.indexPlay, 0);
    // Unlike an addition to a file playlist, a file added to a folder playlist is not listed among
    // the opened videos, since the folder already covers it.
    EXPECT_TRUE(lib.model.groups.openedVideoFileURLs.isEmpty());
    EXPECT_TRUE(lib.records.getSavedRecentIsFolder());
}

// The stored order b, a wins over name order, and the current entry is still a.mkv at index 1,
// resumed at 100 - 3 = 97 seconds. The folder holds nothing new, so no question is asked.
TEST_F(Reopen, FolderPlaylistKeepsTheUsersOrderAndItsCurrentFile) {
    const QUrl a = makeFile(root + "/F", "a.mkv");
    const QUrl b = makeFile(root + "/F", "b.mkv");
    storePlaylist({b, a}, 1, 100.0, true);
    EXPECT_TRUE(makePListWithFolderWhenReOpen(lib.model, lib.services, QUrl::fromLocalFile(root + "/F")));
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({"b.mkv", "a.mkv"}));
    EXPECT_EQ(lib.model.current.indexPlay, 1);
    EXPECT_DOUBLE_EQ(lib.model.current.reOpenCTimeSec, 97.0);
    EXPECT_TRUE(alerts->shown.empty());
    // A file of the folder names the folder too.
    EXPECT_TRUE(makePListWithFolderWhenReOpen(lib.model, lib.services, a));
}

}  // namespace
