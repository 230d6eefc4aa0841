// The played-state reset's modes and records, and what a move to the Trash
// takes: the played entries the player may touch, their caption files, the
// entry that plays next.
#include "playlist/played_state_reset_rules.h"
#include "playlist/record_keys.h"
#include "playlist/trash_files.h"
#include "playlist/trash_plan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the rules for resetting played states and for planning a move to the Trash, on a bare
// model without a window. The model built here gives entry i the position 10 * (i + 1), so a kept
// position can be told from a zeroed one, and it starts with no current entry; tests that need one
// set it afterwards. The reset tests choose a mode, apply it and compare the arrays and the merged
// records. The planning tests pass permissions and caption lookups in as callbacks, so they need
// no files, while the test of what may be trashed creates real files and links in a temporary
// folder.
PlaylistModel modelWithDone(const QList<bool>& done) {
    PlaylistModel model;
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    for (qsizetype i = 0; i < done.size(); ++i)
        model.plist1.append(QUrl::fromLocalFile(QStringLiteral("/tv/E%1.mkv").arg(i)),
                            EntryRecord{10.0 * (i + 1), kNoAudioTrack, {}, {}, done.at(i)});
    model.current.indexPlay = -1;
    return model;
}

// The expected lists cover the whole playlist, not just the selected rows, so a change to an
// unselected entry is caught too.
struct ResetCase {
    QList<bool> done;
    QList<int> selected;
    ResetMode mode;
    QList<bool> doneAfter;
    QList<double> timeAfter;
};

class Reset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(Reset, MajorityOfAllOrToggleOfSome) {
    const ResetCase& c = GetParam();
    PlaylistModel model = modelWithDone(c.done);
    // Choosing a mode and applying it are separate calls. The expected mode is passed on below, so
    // a wrong choice does not also distort the check of the application.
    EXPECT_EQ(chooseResetMode(model.plist1, c.selected), c.mode);
    // Without a record dictionary the arrays alone are compared here; the merging of records has
    // its own test.
    resetPlayedStateOfRows(model, c.selected, c.mode, std::nullopt, QDateTime::currentDateTime());
    EXPECT_EQ(model.plist1.playDone(), c.doneAfter);
    EXPECT_EQ(model.plist1.playTime(), c.timeAfter);
}

// In the toggle of four, rows 0 and 2 were done and go to position 0, while rows 1 and 3 become
// done and keep 20 and 40. In the last case row 1 drops from 20 to 0, row 3 keeps 40, and the
// unselected row 4 stays done at 50.
INSTANTIATE_TEST_SUITE_P(
    Modes, Reset,
    ::testing::Values(
        // All four selected, one done: all marked done, positions kept.
        ResetCase{{true, false, false, false}, {0, 1, 2, 3}, ResetMode::MarkAll,
                  {true, true, true, true}, {10, 20, 30, 40}},
        // Three done: all reset to position 0 and not done.
        ResetCase{{true, true, false, true}, {0, 1, 2, 3}, ResetMode::ResetAll,
                  {false, false, false, false}, {0, 0, 0, 0}},
        // Two done: each toggles.
        ResetCase{{true, false, true, false}, {0, 1, 2, 3}, ResetMode::Toggle,
                  {false, true, false, true}, {0, 20, 0, 40}},
        // Two of five selected: the done one is reset, the other marked.
        ResetCase{{false, true, false, false, true}, {3, 1}, ResetMode::Toggle,
                  {false, false, false, true, true}, {10, 0, 30, 40, 50}}));

TEST(ResetRecords, ChangedEntriesAreWrittenAndFolderRecordsKept) {
    PlaylistModel model = modelWithDone({true, false, false});
    // Makes row 0 the current entry. Its position is then set to 77, unlike the 10 in the arrays,
    // so the zero checked later shows that the reset reached the live entry as well.
    model.takeCurrentEntryAt(0);
    model.current.reOpenCTimeSec = 77.0;
    // The dictionary already holds a folder record and the record of a file outside the playlist.
    // Both must survive the merge.
    QVariantMap total;
    const QVariantMap folders{{QStringLiteral("/tv"), QVariantMap{{QStringLiteral("x"), 1}}}};
    total.insert(record_keys::ttfolder, folders);
    total.insert(record_keys::ttfile, QVariantMap{{QStringLiteral("/other.mkv"), QVariantMap{}}});

    // Row 0 is done and gets reset; row 2 is not done and gets marked. Row 1 is not selected, so
    // no record may appear for it.
    const ResetOutcome outcome = resetPlayedStateOfRows(model, {0, 2}, ResetMode::Toggle, total, QDateTime::currentDateTime());
    EXPECT_TRUE(outcome.changedCurrent);
    EXPECT_TRUE(outcome.resetCurrent);
    EXPECT_FALSE(model.current.reOpenDone);
    EXPECT_DOUBLE_EQ(model.current.reOpenCTimeSec, 0.0);
    EXPECT_EQ(outcome.totalFdFlsDic.value(record_keys::ttfolder).toMap(), folders);
    const QVariantMap files = outcome.totalFdFlsDic.value(record_keys::ttfile).toMap();
    EXPECT_TRUE(files.contains(QStringLiteral("/other.mkv")));
    EXPECT_FALSE(files.value(QStringLiteral("/tv/E0.mkv")).toMap().value(record_keys::cdone).toBool());
    EXPECT_DOUBLE_EQ(files.value(QStringLiteral("/tv/E0.mkv")).toMap().value(record_keys::ctime).toDouble(), 0.0);
    EXPECT_TRUE(files.value(QStringLiteral("/tv/E2.mkv")).toMap().value(record_keys::cdone).toBool());
    EXPECT_FALSE(files.contains(QStringLiteral("/tv/E1.mkv")));

    // Marking the playing entry done keeps its position.
    model.current.reOpenCTimeSec = 12.0;
    // The first toggle left row 0 not done, so the same call now marks it. The current entry
    // counts as changed but not as reset, which is how a caller can tell that playback need not be
    // rewound.
    const ResetOutcome marked = resetPlayedStateOfRows(model, {0}, ResetMode::Toggle, std::nullopt, QDateTime::currentDateTime());
    EXPECT_TRUE(marked.changedCurrent);
    EXPECT_FALSE(marked.resetCurrent);
    EXPECT_TRUE(model.current.reOpenDone);
    EXPECT_DOUBLE_EQ(model.current.reOpenCTimeSec, 12.0);
}

// The arguments are the number of entries, the playing row and the rows that leave. With 1 and 2
// leaving five entries, playing 1 leads to 3; with 1 and 2 leaving three, nothing stays after row
// 2, so the search turns back to 0.
TEST(Continuation, NextStayingEntryElseTheNearestBefore) {
    EXPECT_EQ(continuationRow(3, 1, {1}), 2);
    EXPECT_EQ(continuationRow(5, 1, {1, 2}), 3);
    EXPECT_EQ(continuationRow(3, 2, {1, 2}), 0);
    EXPECT_EQ(continuationRow(3, 1, {0, 1, 2}), std::nullopt);  // nothing stays
    EXPECT_EQ(continuationRow(3, 0, {1}), std::nullopt);        // the playing entry stays
}

TEST(TrashPlan, TakesPlayedEntriesThePlayerMayTouchWithTheirCaptionsOnce) {
    PlaylistModel model = modelWithDone({true, true, false, true, false});
    // The playing entry E1 is itself done, so it leaves and the plan has to name a continuation.
    model.current.indexPlay = 1;
    TrashAccess access;
    access.mayTouchVideo = [](const QUrl& url) { return !url.path().endsWith(QLatin1String("E3.mkv")); };
    access.mayTouchCaption = [](const QUrl& url) { return !url.path().startsWith(QLatin1String("/elsewhere")); };
    QStringList asked;
    // E0 and E1 share one caption file; E1 shares another with E4, which stays.
    access.captionFiles = [&asked](const QUrl& movie, const QString& type) {
        // Logs the lookup before the type is examined, so a query for smi is recorded although it
        // finds nothing. Dropping the four characters of ".mkv" leaves names such as "E0.srt".
        asked.append(movie.fileName().chopped(4) + u'.' + type);
        QList<CaptionCandidate> found;
        if (type != QLatin1String("srt")) return found;
        const QString name = movie.fileName().chopped(4);
        found.append({QUrl::fromLocalFile("/tv/" + name + ".srt"), QStringLiteral("v")});
        if (name == QLatin1String("E0") || name == QLatin1String("E1"))
            found.append({QUrl::fromLocalFile("/tv/E0-E1.srt"), QStringLiteral("v")});
        if (name == QLatin1String("E1") || name == QLatin1String("E4"))
            found.append({QUrl::fromLocalFile("/tv/E1-E4.srt"), QStringLiteral("v")});
        // A caption outside the permitted folders is reported for each movie that is asked about,
        // including those that stay.
        found.append({QUrl::fromLocalFile("/elsewhere/" + name + ".srt"), QStringLiteral("k")});
        return found;
    };
    const TrashPlan plan = planTrashMove(model, access);
    // E2 and E4 are not played, and E3 is played but refused, which leaves E0 and E1.
    EXPECT_EQ(plan.movies, (QList<QUrl>{QUrl::fromLocalFile("/tv/E0.mkv"), QUrl::fromLocalFile("/tv/E1.mkv")}));
    EXPECT_EQ(plan.indexes, (QList<int>{0, 1}));
    // E0-E1.srt is found twice but listed once, since both its movies leave. E1-E4.srt is left out
    // because E4 stays and still needs it.
    EXPECT_EQ(plan.captions, (QList<QUrl>{QUrl::fromLocalFile("/tv/E0.srt"), QUrl::fromLocalFile("/tv/E0-E1.srt"),
                                          QUrl::fromLocalFile("/tv/E1.srt")}));
    // One refused movie plus two refused captions. The outside captions of the staying E2, E3 and
    // E4 do not count.
    EXPECT_EQ(plan.refused, 3);  // E3 and the outside caption files of E0 and E1
    // E1 was playing and E2 is the nearest entry after it that stays.
    EXPECT_EQ(plan.continuation, QUrl::fromLocalFile("/tv/E2.mkv"));
    // Every entry is asked once per type: the moving ones for their captions,
    // the staying ones (E3 refused included) for the captions they keep.
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"E0.smi", "E0.srt", "E1.smi", "E1.srt", "E2.smi", "E2.srt", "E3.smi", "E3.srt",
                                  "E4.smi", "E4.srt"}));

    // Now the three played movies are refused. As no movie moves, no caption adds to the count,
    // and it stays at 3.
    access.mayTouchVideo = [](const QUrl&) { return false; };
    const TrashPlan refused = planTrashMove(model, access);
    EXPECT_TRUE(refused.movies.isEmpty());
    EXPECT_EQ(refused.refused, 3);
    EXPECT_NE(nothingMovableText(refused.refused), nothingMovableText(0));
    EXPECT_TRUE(nothingMovableText(refused.refused).contains(QLatin1String("3")));
}

TEST(TrashFiles, CaptionsAreMovedUnderTheNameThatStandsWhereTheyWereFound) {
    const std::optional<QUrl> where = QUrl::fromLocalFile("/lib");
    // The second field says how a caption was found. "v" is beside the movie and "k" in the
    // Zembrix folder under the given location. "b" is also in that folder, but named after the
    // folder that holds BDMV. A trailing star puts a star before the extension, and an unknown
    // code gives nothing.
    const struct {
        const char* movie;
        const char* ptype;
        const char* asFound;  // empty: none
    } cases[] = {
        {"/tv/Ep 1.mkv", "v", "/tv/Ep 1.srt"},
        {"/tv/Ep 1.mkv", "v*", "/tv/Ep 1*.srt"},
        {"/tv/Ep 1.mkv", "k", "/lib/Zembrix/Ep 1.srt"},
        {"/disc/Film/BDMV/STREAM/00001.m2ts", "b*", "/lib/Zembrix/Film*.srt"},
        {"/tv/Ep 1.mkv", "b", ""},  // not a disc copy
        {"/tv/Ep 1.mkv", "x", ""},
    };
    for (const auto& c : cases) {
        // The candidate deliberately points to an unrelated path, as a resolved link would. The
        // expected names follow from the movie, the type and the code, so returning the
        // candidate's own path would fail.
        const CaptionCandidate candidate{QUrl::fromLocalFile("/real/target.srt"), QString::fromLatin1(c.ptype)};
        const std::optional<QUrl> found =
            captionURLAsFound(QUrl::fromLocalFile(QString::fromUtf8(c.movie)), QStringLiteral("srt"), candidate, where);
        // A missing result is turned into an empty string, which matches the empty entries of the
        // table.
        EXPECT_EQ(found ? found->toLocalFile() : QString(), QString::fromUtf8(c.asFound)) << c.movie << " " << c.ptype;
    }
    const CaptionCandidate inWhere{QUrl::fromLocalFile("/lib/Zembrix/E.srt"), QStringLiteral("k")};
    // Without a location for the Zembrix folder the name cannot be rebuilt, even though the
    // candidate itself lies in such a folder.
    EXPECT_FALSE(captionURLAsFound(QUrl::fromLocalFile("/tv/E.mkv"), QStringLiteral("srt"), inWhere, std::nullopt));
}

TEST(TrashFiles, OnlyRegularFilesAndLinksToThemAreTrashable) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // A folder with a caption's name: the extension alone must not make it trashable.
    ASSERT_TRUE(folder.mkpath(QStringLiteral("Ep 2.srt")));
    QFile file(folder.filePath(QStringLiteral("a.srt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The link targets are relative, so they resolve against the temporary folder that holds the
    // links.
    ASSERT_TRUE(QFile::link(QStringLiteral("a.srt"), folder.filePath(QStringLiteral("link.srt"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("Ep 2.srt"), folder.filePath(QStringLiteral("folder-link.srt"))));
    // The target does not exist. The link itself does, but it leads to no regular file and is
    // refused.
    ASSERT_TRUE(QFile::link(QStringLiteral("gone.srt"), folder.filePath(QStringLiteral("dangling.srt"))));
    EXPECT_TRUE(isTrashableFile(folder.filePath(QStringLiteral("a.srt"))));
    EXPECT_TRUE(isTrashableFile(folder.filePath(QStringLiteral("link.srt"))));
    EXPECT_FALSE(isTrashableFile(folder.filePath(QStringLiteral("Ep 2.srt"))));
    EXPECT_FALSE(isTrashableFile(folder.filePath(QStringLiteral("folder-link.srt"))));
    EXPECT_FALSE(isTrashableFile(folder.filePath(QStringLiteral("dangling.srt"))));
    EXPECT_FALSE(isTrashableFile(folder.filePath(QStringLiteral("missing.srt"))));
    // A path that exists but is a device rather than a regular file.
    EXPECT_FALSE(isTrashableFile(QStringLiteral("/dev/null")));
}

TEST(TrashPlan, RemovingEntriesKeepsTheArraysAligned) {
    PlaylistModel model = modelWithDone({true, false, true, false});
    model.plist1.setPlaySize({"1:00", "2:00", "3:00", "4:00"});
    // The rows are given out of order and refer to the numbering before the removal. Taking row 0
    // out first and then row 2 of the shortened list would remove E3 instead of E2; the expected
    // rest is E1 and E3 with 20 and 40.
    removeEntries(model.plist1, {2, 0});
    EXPECT_EQ(model.plist1.count(), 2);
    EXPECT_EQ(model.plist1.playList().at(0).fileName(), QStringLiteral("E1.mkv"));
    EXPECT_EQ(model.plist1.playSize(), (QStringList{"2:00", "4:00"}));
    EXPECT_EQ(model.plist1.playTime(), (QList<double>{20.0, 40.0}));
}

}  // namespace
