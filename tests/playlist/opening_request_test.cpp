/*
 * Tests the way from a list of opened paths to the groups of a playlist, and the way back from the
 * stored record. A request is first sorted into videos, folders and captions, and replaceGroups
 * then turns the sorted request into titled groups. Restoring goes through bookmarks and takes
 * access to each restored item, which has to be given back with
 * stopSecurityAccessOfRestoredGroups.
 */
#include "platform/bookmark.h"
#include "playlist/opening_request.h"
#include "tests/playlist/playlist_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using playlist_test::Library;
using playlist_test::makeFile;
using playlist_test::names;

namespace {

TEST(OpeningRequest, SortsCaptionsVideosFoldersAndIgnoresTheRest) {
    QTemporaryDir dir;
    PlaylistModel model;
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    const QUrl caption = makeFile(dir.path(), "a.SRT");
    // The extension decides, whatever its case, so the missing "vanished.mkv" still counts as a
    // video. The caption appears twice in the request and must be listed once.
    const QList<QUrl> request = {makeFile(dir.path(), "b.mkv"), caption, folder, makeFile(dir.path(), "c.txt"),
                                 QUrl::fromLocalFile(dir.path() + "/vanished.mkv"), caption};
    const SortedOpeningRequest sorted = sortOpeningRequest(request, model);
    EXPECT_EQ(names(sorted.files), QStringList({"b.mkv", "vanished.mkv"}));
    EXPECT_EQ(sorted.folders, QList<QUrl>({folder}));
    EXPECT_EQ(model.groups.openedSubtitleFileURLs, QList<QUrl>({caption}));
    EXPECT_FALSE(sorted.captionAddedToPlayingList);

    model.plist1.cleanAndAllocPlayBeforeRestoring();
    model.plist1.append(QUrl::fromLocalFile("/x.mkv"), {});
    EXPECT_TRUE(sortOpeningRequest({makeFile(dir.path(), "d.smi")}, model).captionAddedToPlayingList);
    // The flag needs both an entry in the list and a caption not seen before. The first call
    // already collected a.SRT, so it does not count again, whereas d.smi above was new.
    EXPECT_FALSE(sortOpeningRequest({caption}, model).captionAddedToPlayingList);
    EXPECT_FALSE(sortOpeningRequest({caption}, model).hasGroups());
}

TEST(OpeningRequest, ThreeFilesAndASubfolderMakeTwoGroups) {
    PlaylistModel model;
    model.groups.mustStopSecurityAccessQ = {QUrl::fromLocalFile("/restored")};
    // Takes one access by hand, so that replacing the groups has something to give back; the count
    // must return to 0.
    startAccessingSecurityScopedResource(QUrl::fromLocalFile("/restored"));
    model.groups.indexList = 3;
    model.playlistMode = 0;
    SortedOpeningRequest request;
    request.files = {QUrl::fromLocalFile("/m/Ep 10.mkv"), QUrl::fromLocalFile("/m/Ep 2.mkv"),
                     QUrl::fromLocalFile("/m/Ep 3.mkv")};
    request.folders = {QUrl::fromLocalFile("/m/Season 2")};
    replaceGroups(model, request);
    // The files share one group, titled after the first in natural order: Ep 2 comes before Ep 3
    // and Ep 10, which leaves "2 more". The folder gets a group of its own.
    EXPECT_EQ(model.groups.openedListTitles, QStringList({"Ep 2 and 2 more", "Season 2"}));
    EXPECT_EQ(names(model.groups.openedVideoFileURLs), QStringList({"Ep 2.mkv", "Ep 3.mkv", "Ep 10.mkv"}));
    EXPECT_EQ(model.groups.indexList, 0);
    EXPECT_EQ(model.playlistMode, 1);
    EXPECT_TRUE(model.groups.mustStopSecurityAccessQ.isEmpty());
    EXPECT_EQ(securityScopedAccessCount(QUrl::fromLocalFile("/restored")), 0);
}

TEST(OpeningRequest, PathsBecomeCleanAbsoluteFileUrls) {
    EXPECT_EQ(fileURLFromPath("/m/./a/../b.mkv").path(), "/m/b.mkv");
    EXPECT_EQ(fileURLFromPath("rel.mkv").path(), QDir::current().absoluteFilePath("rel.mkv"));
}

TEST(RecentGroups, ComeBackThroughTheirBookmarks) {
    QTemporaryDir dir;
    Library lib;
    GroupList& groups = lib.model.groups;
    const QUrl e1 = makeFile(dir.path(), "Show.E01.mkv");
    const QUrl e2 = makeFile(dir.path(), "Show.E02.mkv");
    const QUrl caption = makeFile(dir.path(), "Show.E01.srt");
    const QUrl folder = QUrl::fromLocalFile(dir.path() + "/Season2");
    QDir().mkpath(folder.path());
    groups.openedVideoFileURLs = {e1, e2};
    groups.openedSubtitleFileURLs = {caption};
    groups.openedFolderURLs = {folder};
    groups.indexList = 1;
    lib.records.saveRecentFdFlsData(RecentSaveFlag::All, groups);
    ASSERT_TRUE(QFile::remove(e2.path()));  // its bookmark no longer resolves

    // Starts from an empty model, so whatever the checks find can only come from the stored
    // record.
    lib.model = PlaylistModel();
    const std::optional<QString> message = restoreGroupsFromRecentRecord(lib.model, lib.records);
    EXPECT_FALSE(message);
    EXPECT_EQ(lib.model.groups.openedVideoFileURLs, QList<QUrl>({e1}));
    EXPECT_EQ(lib.model.groups.openedSubtitleFileURLs, QList<QUrl>({caption}));
    EXPECT_EQ(lib.model.groups.openedFolderURLs, QList<QUrl>({folder}));
    // With e2 gone the file group has a single file and its title drops the "and 1 more". The
    // group itself remains, so index 1 still means the folder.
    EXPECT_EQ(lib.model.groups.openedListTitles, QStringList({"Show.E01", "Season2"}));
    EXPECT_EQ(lib.model.groups.indexList, 1);
    // One access each for the remaining video, the caption and the folder.
    EXPECT_EQ(lib.model.groups.mustStopSecurityAccessQ.size(), 3);
    EXPECT_EQ(securityScopedAccessCount(folder), 1);
    stopSecurityAccessOfRestoredGroups(lib.model.groups);
    EXPECT_EQ(securityScopedAccessCount(folder), 0);
}

TEST(RecentGroups, NothingStoredGivesNoGroups) {
    Library lib;
    // An empty store is not an error: no message comes back.
    EXPECT_FALSE(restoreGroupsFromRecentRecord(lib.model, lib.records));
    EXPECT_TRUE(lib.model.groups.openedListTitles.isEmpty());
    EXPECT_EQ(lib.model.groups.indexList, 0);
}

}  // namespace
