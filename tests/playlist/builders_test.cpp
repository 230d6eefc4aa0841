/*
 * Checks how the playlist builders turn opened files or folders into a playlist, using real files
 * in a temporary folder and a Library whose services can be replaced by lambdas. A test creates
 * files, fills model.groups with what the user opened, calls one builder, and then looks at the
 * entries in plist1 and the starting position in current. The order matters, since the builders
 * read the groups and the folder contents when called. The cases cover siblings of the same
 * series, natural order, files that are no movies, disc folders and stored play positions. The
 * last part covers the title of the file group.
 */
#include "playlist/playlist_builders.h"
#include "tests/playlist/playlist_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using playlist_test::Library;
using playlist_test::makeFile;
using playlist_test::names;

namespace {

class Builders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
    }
    // Sets the folder that the builder passes on to realSubtitleURL as its last argument, which
    // the first test checks.
    void allowWhereFolder() { lib.where.whereURL = QUrl::fromLocalFile(root); }
    // Puts the files into the group at index 0 and gives it a title, as if the user had just
    // opened them. The first URL is the one playback should start from.
    void openFiles(const QList<QUrl>& files) {
        lib.model.groups.openedVideoFileURLs = files;
        lib.model.groups.openedListTitles = {QStringLiteral("files")};
    }

    QTemporaryDir dir;
    QString root;
    Library lib;
};

// Opening E03 alone must bring in E01 and E02. Other.mkv belongs to no such series and E04 is a
// subtitle, so three entries remain and E03 stands at index 2.
TEST_F(Builders, AnOpenedEpisodeBringsItsSeriesSiblingsInNaturalOrder) {
    makeFile(root, "Show.S01E01.mkv");
    makeFile(root, "Show.S01E02.avi");
    const QUrl e3 = makeFile(root, "Show.S01E03.mkv");
    makeFile(root, "Other.mkv");
    makeFile(root, "Show.S01E04.srt");
    makeFile(root, "._Show.S01E00.mkv");  // hidden: never a sibling
    allowWhereFolder();
    openFiles({e3});
    QList<QUrl> askedFor;
    lib.services.realSubtitleURL = [&](const QUrl& movie, const QString& type, bool bdmv, const std::optional<QUrl>& where) {
        EXPECT_TRUE(bdmv);
        EXPECT_EQ(where, lib.where.whereURL);
        askedFor.append(movie);
        QList<CaptionCandidate> found;
        // Answers for one movie and one type with two candidates. Only the first, which lies in
        // the opened folder, is expected among the opened subtitles.
        if (type == "srt" && movie.path().endsWith("E03.mkv"))
            found = {{QUrl::fromLocalFile(root + "/Show.S01E04.srt"), QStringLiteral("vfn")},
                     {QUrl::fromLocalFile("/elsewhere/x.srt"), QStringLiteral("w")}};
        return found;
    };

    makePListWithFilesFromAllowedSandbox(lib.model, lib.services);
    EXPECT_EQ(names(lib.model.plist1.playList()),
              QStringList({"Show.S01E01.mkv", "Show.S01E02.avi", "Show.S01E03.mkv"}));
    EXPECT_EQ(lib.model.current.indexPlay, 2);
    EXPECT_EQ(lib.model.current.reOpenURL->path(), e3.path());
    EXPECT_EQ(lib.model.groups.openedVideoFileURLs.size(), 3);
    // The siblings join the opened files as well, but the file the user picked stays first there,
    // although it is third in the playlist.
    EXPECT_EQ(lib.model.groups.openedVideoFileURLs.first().path(), e3.path());
    EXPECT_EQ(names(lib.model.groups.openedSubtitleFileURLs), QStringList({"Show.S01E04.srt"}));
    EXPECT_EQ(askedFor.size(), 6);  // three videos, two types each
    EXPECT_FALSE(lib.records.getSavedRecentIsFolder());
}

TEST_F(Builders, TwoSeriesFromOneFolderGiveBothWithTheirSiblings) {
    makeFile(root, "Alpha 1.mkv");
    const QUrl alpha2 = makeFile(root, "Alpha 2.mkv");
    const QUrl beta10 = makeFile(root, "Beta 10.mkv");
    makeFile(root, "Beta 2.mkv");
    makeFile(root, "Gamma.mkv");
    allowWhereFolder();
    openFiles({alpha2, beta10});
    makePListWithFilesFromAllowedSandbox(lib.model, lib.services);
    // Numbers are compared by value, so Beta 2 comes before Beta 10, where plain text order would
    // reverse them. Gamma.mkv shares no series with an opened file and is left out. Playback
    // starts at Alpha 2, the first file opened, hence index 1.
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({"Alpha 1.mkv", "Alpha 2.mkv", "Beta 2.mkv", "Beta 10.mkv"}));
    EXPECT_EQ(lib.model.current.indexPlay, 1);
}

TEST_F(Builders, AFolderThatMayNotBeListedGivesExactlyTheOpenedFiles) {
    const QUrl a = makeFile(root, "Show.E02.mkv");
    makeFile(root, "Show.E01.mkv");
    const QUrl b = makeFile(root, "Other.mkv");
    bool searched = false;
    // Records whether a subtitle search was made at all; this builder must not start one.
    lib.services.realSubtitleURL = [&](const QUrl&, const QString&, bool, const std::optional<QUrl>&) {
        searched = true;
        return QList<CaptionCandidate>();
    };
    openFiles({b, a});
    makePListWithFilesFromNotallowedSandbox(lib.model, lib.services);
    // Show.E01.mkv is on disk and in the same series, so its absence shows that the folder was not
    // searched for siblings.
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({"Other.mkv", "Show.E02.mkv"}));
    EXPECT_EQ(lib.model.current.indexPlay, 0);
    EXPECT_FALSE(searched);
}

TEST_F(Builders, TheOpenedFileMissingFromTheListingStartsAtTheFirstEntry) {
    makeFile(root, "Show.E01.mkv");
    allowWhereFolder();
    // No such file is created, but its name still identifies the series, so E01 is found. With no
    // entry for E05 to start from, the index falls back to 0.
    openFiles({QUrl::fromLocalFile(root + "/Show.E05.mkv")});  // deleted meanwhile
    makePListWithFilesFromAllowedSandbox(lib.model, lib.services);
    ASSERT_EQ(names(lib.model.plist1.playList()), QStringList({"Show.E01.mkv"}));
    EXPECT_EQ(lib.model.current.indexPlay, 0);
}

TEST_F(Builders, AFolderGroupHoldsItsVideosHiddenOnesIncluded) {
    makeFile(root + "/Series", "Ep 10.mkv");
    makeFile(root + "/Series", "Ep 2.mkv");
    makeFile(root + "/Series", ".Ep 0.mkv");
    // None of these is a movie: an AppleDouble companion, the Finder's
    // folder settings, an empty file, a folder named like a video, a text.
    makeFile(root + "/Series", "._Ep 1.mkv", 4096);
    makeFile(root + "/Series", ".DS_Store", 6148);
    makeFile(root + "/Series", "Ep 3.mkv", 0);
    // makeFile creates the folders on its path, so Ep 4.mkv becomes a folder here in spite of its
    // video extension.
    makeFile(root + "/Series/Ep 4.mkv", "inside.txt");
    makeFile(root + "/Series", "notes.txt");
    // A video one level down must not appear, since a folder group holds just the files directly
    // inside it.
    makeFile(root + "/Series/Sub", "inner.mkv");
    lib.model.groups.openedFolderURLs = {QUrl::fromLocalFile(root + "/Series")};
    lib.model.groups.openedListTitles = {QStringLiteral("Series")};
    makePListWithFolderFromAlwaysallowedSandbox(lib.model, lib.services);
    // A leading dot alone does not exclude a video: .Ep 0.mkv stays, while the companion starting
    // with "._" goes. Natural order then puts 0, 2 and 10 in sequence.
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({".Ep 0.mkv", "Ep 2.mkv", "Ep 10.mkv"}));
    EXPECT_EQ(lib.model.current.indexPlay, 0);
    // Opening a folder records that the recent item was a folder; the first test expects false
    // after opening a file.
    EXPECT_TRUE(lib.records.getSavedRecentIsFolder());
}

// Applies the same filter to the siblings of an opened file: the empty E02 and the "._" companion
// drop out, leaving E01 and E04. No where folder is set, so finding siblings must not depend on
// one.
TEST_F(Builders, AnEpisodesSeriesLeavesOutFilesThatAreNoMovies) {
    makeFile(root + "/Show", "Show E01.mkv");
    makeFile(root + "/Show", "Show E02.mkv", 0);
    makeFile(root + "/Show", "._Show E03.mkv", 4096);
    makeFile(root + "/Show", "Show E04.mkv");
    openFiles({QUrl::fromLocalFile(root + "/Show/Show E01.mkv")});
    makePListWithFilesFromAllowedSandbox(lib.model, lib.services);
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({"Show E01.mkv", "Show E04.mkv"}));
}

TEST_F(Builders, ABlurayCopyPlaysFromTheFirstStreamTheEngineOpens) {
    for (const char* name : {"00001.m2ts", "00002.m2ts", "00003.m2ts"}) makeFile(root + "/Disc/BDMV/STREAM", name);
    // With BDMV/STREAM present, the playlist comes from the streams there, and this video beside
    // them must be left out.
    makeFile(root + "/Disc", "top.mkv");
    // Stands in for the engine: 00001 cannot be played and the others last 600 seconds. All three
    // streams stay in the list, but playback starts at 00002, index 1.
    lib.services.durationSecOfMovieFile = [](const QString& path) {
        return path.endsWith("00001.m2ts") ? kUnplayableDuration : 600.0;
    };
    lib.model.groups.openedFolderURLs = {QUrl::fromLocalFile(root + "/Disc")};
    makePListWithFolderFromAlwaysallowedSandbox(lib.model, lib.services);
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({"00001.m2ts", "00002.m2ts", "00003.m2ts"}));
    EXPECT_EQ(lib.model.current.indexPlay, 1);
}

TEST_F(Builders, AFolderWithoutVideosLeavesAnEmptyPlaylistAndTheEntryAsItWas) {
    makeFile(root + "/Empty", "a.txt");
    lib.model.groups.openedFolderURLs = {QUrl::fromLocalFile(root + "/Empty")};
    // A value that no builder would choose for an empty list, so it shows whether the position was
    // touched.
    lib.model.current.indexPlay = 4;
    makePListWithFolderFromAlwaysallowedSandbox(lib.model, lib.services);
    EXPECT_TRUE(lib.model.plist1.isEmpty());
    EXPECT_EQ(lib.model.current.indexPlay, 4);
}

TEST_F(Builders, EntriesGetTheirStoredRecords) {
    const QUrl e1 = makeFile(root, "Show.E01.mkv", 100);
    const QUrl e2 = makeFile(root, "Show.E02.mkv", 100);
    // Builds a one-entry playlist by hand, makes that entry current with a position of 55 seconds
    // and saves it, as an earlier session would have done.
    lib.model.plist1.cleanAndAllocPlayBeforeRestoring();
    lib.model.plist1.append(e2, {});
    lib.model.takeCurrentEntryAt(0);
    lib.model.current.reOpenCTimeSec = 55.0;
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);

    allowWhereFolder();
    openFiles({e1});
    makePListWithFilesFromAllowedSandbox(lib.model, lib.services);
    ASSERT_EQ(lib.model.plist1.count(), 2);
    // The record was saved from index 0 and must return at index 1, where E02 now stands behind
    // E01. It therefore has to be matched by file and not by position. E01 has no record and
    // starts at 0.
    EXPECT_DOUBLE_EQ(lib.model.plist1.playTime().at(1), 55.0);
    EXPECT_DOUBLE_EQ(lib.model.plist1.playTime().at(0), 0.0);
}

// Follows the title through zero, one and three entries. The extension is dropped, and the number
// counts the entries after the first, so three files give "and 2 more". Only the title at index 0
// may change; "Folder" at index 1 belongs to another group.
TEST(FileGroupTitle, FirstEntryAndTheCountOfOthers) {
    PlaylistModel model;
    model.groups.openedListTitles = {QStringLiteral("old"), QStringLiteral("Folder")};
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    refreshFirstTitleInCurrentPList0UsingPList1(model);
    EXPECT_EQ(model.groups.openedListTitles.at(0), "No video opened");
    model.plist1.append(QUrl::fromLocalFile("/m/Show.E01.mkv"), {});
    refreshFirstTitleInCurrentPList0UsingPList1(model);
    EXPECT_EQ(model.groups.openedListTitles.at(0), "Show.E01");
    model.plist1.append(QUrl::fromLocalFile("/m/Show.E02.mkv"), {});
    model.plist1.append(QUrl::fromLocalFile("/m/Show.E03.mkv"), {});
    refreshFirstTitleInCurrentPList0UsingPList1(model);
    EXPECT_EQ(model.groups.openedListTitles.at(0), "Show.E01 and 2 more");
    EXPECT_EQ(model.groups.openedListTitles.at(1), "Folder");
}

}  // namespace

namespace {

// The opened files lie in two folders under the where folder. The first brings in its sibling E02,
// and Zeta.mkv must still be kept although it lies outside the folder of the first file.
TEST_F(Builders, OpenedFilesOfAnotherFolderStayInThePlaylist) {
    const QUrl a = makeFile(root + "/One", "Show.E01.mkv");
    makeFile(root + "/One", "Show.E02.mkv");
    const QUrl b = makeFile(root + "/Two", "Zeta.mkv");
    allowWhereFolder();
    openFiles({a, b});
    makePListWithFilesFromAllowedSandbox(lib.model, lib.services);
    EXPECT_EQ(names(lib.model.plist1.playList()), QStringList({"Show.E01.mkv", "Show.E02.mkv", "Zeta.mkv"}));
}

}  // namespace
