// The played-state reset's modes and records, and what a move to the Trash
// takes: the played entries the player may touch, their caption files, the
// entry that plays next.
#include "playlist/played_state_reset_rules.h"
#include "playlist/record_keys.h"
#include "playlist/trash_plan.h"

#include <gtest/gtest.h>

namespace {

PlaylistModel modelWithDone(const QList<bool>& done) {
    PlaylistModel model;
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    for (qsizetype i = 0; i < done.size(); ++i)
        model.plist1.append(QUrl::fromLocalFile(QStringLiteral("/tv/E%1.mkv").arg(i)),
                            EntryRecord{10.0 * (i + 1), kNoAudioTrack, {}, {}, done.at(i)});
    model.current.indexPlay = -1;
    return model;
}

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
    EXPECT_EQ(chooseResetMode(model.plist1, c.selected), c.mode);
    resetPlayedStateOfRows(model, c.selected, c.mode, std::nullopt, QDateTime::currentDateTime());
    EXPECT_EQ(model.plist1.playDone(), c.doneAfter);
    EXPECT_EQ(model.plist1.playTime(), c.timeAfter);
}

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
    model.takeCurrentEntryAt(0);
    model.current.reOpenCTimeSec = 77.0;
    QVariantMap total;
    const QVariantMap folders{{QStringLiteral("/tv"), QVariantMap{{QStringLiteral("x"), 1}}}};
    total.insert(record_keys::ttfolder, folders);
    total.insert(record_keys::ttfile, QVariantMap{{QStringLiteral("/other.mkv"), QVariantMap{}}});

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
    const ResetOutcome marked = resetPlayedStateOfRows(model, {0}, ResetMode::Toggle, std::nullopt, QDateTime::currentDateTime());
    EXPECT_TRUE(marked.changedCurrent);
    EXPECT_FALSE(marked.resetCurrent);
    EXPECT_TRUE(model.current.reOpenDone);
    EXPECT_DOUBLE_EQ(model.current.reOpenCTimeSec, 12.0);
}

TEST(Continuation, NextStayingEntryElseTheNearestBefore) {
    EXPECT_EQ(continuationRow(3, 1, {1}), 2);
    EXPECT_EQ(continuationRow(5, 1, {1, 2}), 3);
    EXPECT_EQ(continuationRow(3, 2, {1, 2}), 0);
    EXPECT_EQ(continuationRow(3, 1, {0, 1, 2}), std::nullopt);  // nothing stays
    EXPECT_EQ(continuationRow(3, 0, {1}), std::nullopt);        // the playing entry stays
}

TEST(TrashPlan, TakesPlayedEntriesThePlayerMayTouchWithTheirCaptionsOnce) {
    PlaylistModel model = modelWithDone({true, true, false, true});
    model.current.indexPlay = 1;
    TrashAccess access;
    access.mayTouchVideo = [](const QUrl& url) { return !url.path().endsWith(QLatin1String("E3.mkv")); };
    access.mayTouchCaption = [](const QUrl& url) { return !url.path().startsWith(QLatin1String("/elsewhere")); };
    int queries = 0;
    access.captionFiles = [&queries](const QUrl& movie, const QString& type) {
        ++queries;
        QList<CaptionCandidate> found;
        if (type == QLatin1String("srt")) {
            const QString base = movie.path().chopped(4);
            found.append({QUrl::fromLocalFile(base + ".srt"), QStringLiteral("v")});
            found.append({QUrl::fromLocalFile("/tv/shared.srt"), QStringLiteral("v")});
            found.append({QUrl::fromLocalFile("/elsewhere/x.srt"), QStringLiteral("w")});
        }
        return found;
    };
    const TrashPlan plan = planTrashMove(model, access);
    EXPECT_EQ(plan.movies, (QList<QUrl>{QUrl::fromLocalFile("/tv/E0.mkv"), QUrl::fromLocalFile("/tv/E1.mkv")}));
    EXPECT_EQ(plan.indexes, (QList<int>{0, 1}));
    EXPECT_EQ(plan.captions, (QList<QUrl>{QUrl::fromLocalFile("/tv/E0.srt"), QUrl::fromLocalFile("/tv/shared.srt"),
                                          QUrl::fromLocalFile("/tv/E1.srt")}));
    EXPECT_EQ(plan.refused, 3);  // E3 and the outside caption file twice
    EXPECT_EQ(plan.continuation, QUrl::fromLocalFile("/tv/E2.mkv"));
    EXPECT_EQ(queries, 4);

    access.mayTouchVideo = [](const QUrl&) { return false; };
    const TrashPlan refused = planTrashMove(model, access);
    EXPECT_TRUE(refused.movies.isEmpty());
    EXPECT_EQ(refused.refused, 3);
    EXPECT_NE(nothingMovableText(refused.refused), nothingMovableText(0));
    EXPECT_TRUE(nothingMovableText(refused.refused).contains(QLatin1String("3")));
}

TEST(TrashPlan, RemovingEntriesKeepsTheArraysAligned) {
    PlaylistModel model = modelWithDone({true, false, true, false});
    model.plist1.setPlaySize({"1:00", "2:00", "3:00", "4:00"});
    removeEntries(model.plist1, {2, 0});
    EXPECT_EQ(model.plist1.count(), 2);
    EXPECT_EQ(model.plist1.playList().at(0).fileName(), QStringLiteral("E1.mkv"));
    EXPECT_EQ(model.plist1.playSize(), (QStringList{"2:00", "4:00"}));
    EXPECT_EQ(model.plist1.playTime(), (QList<double>{20.0, 40.0}));
}

}  // namespace
