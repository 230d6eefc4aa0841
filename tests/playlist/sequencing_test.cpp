/*
 * Checks how a playlist moves from entry to entry and how the lengths of its files are found,
 * shown and remembered. The sequencing tests build a model in memory, set the state of the current
 * entry, move, and then compare the current state with what the arrays kept. The duration tests
 * use small real files with an invented probe function, so the number of probes shows whether a
 * remembered answer was used. Background fills hand over their answers while events are pumped, so
 * those tests have to run the event loop before they look.
 */
#include "playlist/duration_cache.h"
#include "playlist/play_sequencing.h"
#include "playlist/reopen_playlists.h"
#include "tests/playlist/playlist_fixtures.h"
#include "tests/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Gives each path a default record, so a path's position in the list is its index in plist1 and a
// test sets only the records it cares about.
PlaylistModel modelOf(const QStringList& paths) {
    PlaylistModel model;
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    for (const QString& path : paths) model.plist1.append(QUrl::fromLocalFile(path), EntryRecord{});
    return model;
}

// Puts the same prefix on caption choices and on the keys of their delays, so a delay can still be
// looked up by its renamed choice. The lambdas hold the prefix by value because they outlive this
// function.
CarryOverForms prefixingForms() {
    const QString prefix = QStringLiteral("#*QRW*COF*KEY*#");
    return CarryOverForms{[prefix](const CaptionChoice& choice) {
                              CaptionChoice out;
                              for (const QString& c : choice) out.append(prefix + c);
                              return out;
                          },
                          [prefix](const CaptionDelays& delays) {
                              CaptionDelays out;
                              for (auto it = delays.cbegin(); it != delays.cend(); ++it) out.insert(prefix + it.key(), it.value());
                              return out;
                          }};
}

// Leaves the current entry (loaded, at position) and enters `to`, as continueOpenFile does.
void moveTo(PlaylistModel& model, qint32 to, double position) {
    // The order matters: the position is stored in the slot indexPlay names, so the old entry must
    // be closed and remembered before the index changes. Entering comes last because it reads the
    // new index.
    closeEntryBeingLeft(model, position);
    const LeftEntry left = rememberEntryBeingLeft(model);
    model.current.indexPlay = to;
    enterEntryAtIndexPlay(model, left, prefixingForms());
}

TEST(Sequencing, ChoicesCarryForwardWithinASeriesOnly) {
    PlaylistModel model = modelOf({"/s/Show.S01E01.mkv", "/s/Show.S01E02.mkv", "/s/Show.S01E03.mkv", "/s/Other.mkv"});
    model.takeCurrentEntryAt(0);
    model.current.reOpenAudioIdx = 2;
    model.current.reOpenSubtitleIdxs = {QStringLiteral("E01#srt")};
    model.current.reOpenDelayDic = {{QStringLiteral("E01#srt"), 500}};

    // Forward from E01 to E02 of the same show. The audio index 2 is taken over as it is, while
    // the caption key and its delay of 500 pass through the forms and come out with the prefix.
    moveTo(model, 1, 100.0);
    EXPECT_EQ(model.current.reOpenAudioIdx, 2);
    EXPECT_EQ(model.current.reOpenSubtitleIdxs, CaptionChoice{QStringLiteral("#*QRW*COF*KEY*#E01#srt")});
    EXPECT_EQ(model.current.reOpenDelayDic.value(QStringLiteral("#*QRW*COF*KEY*#E01#srt")), 500);
    // The entry left kept its position and choices in the arrays.
    EXPECT_DOUBLE_EQ(model.plist1.playTime().at(0), 100.0);
    EXPECT_EQ(model.plist1.playAudio().at(0), 2);

    // Backwards: nothing is carried.
    model.plist1.setRecordAt(0, EntryRecord{});
    // Entry 0 was just given a blank record, since leaving it had stored audio 2 there. Any audio
    // found after this move could therefore come only from entry 1.
    moveTo(model, 0, 10.0);
    EXPECT_EQ(model.current.reOpenAudioIdx, kNoAudioTrack);
    EXPECT_TRUE(model.current.reOpenSubtitleIdxs.isEmpty());

    // Into another series: nothing is carried.
    model.current.reOpenAudioIdx = 3;
    // Index 3 lies ahead of 0, so direction alone would allow the carry; the different series name
    // is what stops it.
    moveTo(model, 3, 10.0);
    EXPECT_EQ(model.current.reOpenAudioIdx, kNoAudioTrack);
}

// Both moves go forward within one series, where audio 4 would normally be carried. Entry 1 is
// marked done and so starts without a choice, and entry 2 has audio 1 stored, which wins over the
// 4.
TEST(Sequencing, PlayedOrChosenEntriesKeepTheirOwnChoices) {
    PlaylistModel model = modelOf({"/s/Show.E01.mkv", "/s/Show.E02.mkv", "/s/Show.E03.mkv"});
    EntryRecord done;
    done.done = true;
    model.plist1.setRecordAt(1, done);
    EntryRecord chosen;
    chosen.audio = 1;
    model.plist1.setRecordAt(2, chosen);
    model.takeCurrentEntryAt(0);
    model.current.reOpenAudioIdx = 4;
    moveTo(model, 1, 5.0);
    EXPECT_EQ(model.current.reOpenAudioIdx, kNoAudioTrack);
    model.current.reOpenAudioIdx = 4;
    moveTo(model, 2, 5.0);
    EXPECT_EQ(model.current.reOpenAudioIdx, 1);
}

TEST(Sequencing, LeavingStoresTheLoadedPositionAndTheUnsetMarkerAsZero) {
    PlaylistModel model = modelOf({"/s/a.mkv", "/s/b.mkv"});
    model.takeCurrentEntryAt(0);
    // With the marker in place the loaded position of 42.0 is not kept, and the slot reads 0.0.
    model.current.reOpenCTimeSec = kUnsetResumeTime;
    closeEntryBeingLeft(model, 42.0);
    EXPECT_DOUBLE_EQ(model.plist1.playTime().at(0), 0.0);
    // Any real resume time lifts that block, but the 7.0 itself is not what gets stored: the
    // position passed in is, as the last check shows.
    model.current.reOpenCTimeSec = 7.0;
    closeEntryBeingLeft(model, std::nullopt);  // nothing loaded: the arrays stay
    EXPECT_DOUBLE_EQ(model.plist1.playTime().at(0), 0.0);
    closeEntryBeingLeft(model, 42.0);
    EXPECT_DOUBLE_EQ(model.plist1.playTime().at(0), 42.0);
}

TEST(Sequencing, IndexPlayIsClampedBeforeEntering) {
    PlaylistModel model = modelOf({"/s/a.mkv", "/s/b.mkv"});
    // With two entries the valid range is 0 to 1. An index of -1 becomes the first entry, but -2
    // becomes the last, so this is not a plain clamp to the nearest end. Whenever the index had to
    // be changed the answer is false, even though the index is valid afterwards.
    const struct {
        qint32 index;
        bool proceeds;
        qint32 after;
    } cases[] = {{-1, false, 0}, {-2, false, 1}, {2, false, 1}, {0, true, 0}, {1, true, 1}};
    for (const auto& c : cases) {
        model.current.indexPlay = c.index;
        EXPECT_EQ(clampIndexPlayBeforeEntering(model), c.proceeds) << c.index;
        EXPECT_EQ(model.current.indexPlay, c.after) << c.index;
    }
}

// A size text of "!" marks a stream that cannot be played. The search has to step over a whole run
// of them and report nothing when the run reaches the end of the list.
TEST(Sequencing, NextAndPreviousSkipUnplayableStreams) {
    PlaylistModel model;
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    QStringList sizes;
    for (int i = 0; i < 7; ++i) {
        // Pads the number to five digits, giving 00000.m2ts to 00006.m2ts inside a stream folder;
        // the skipping depends on that folder.
        model.plist1.append(QUrl::fromLocalFile(QStringLiteral("/d/BDMV/STREAM/%1.m2ts").arg(i, 5, 10, QLatin1Char('0'))), {});
        sizes.append(i == 3 || i == 4 ? QStringLiteral("!") : QStringLiteral("1:00"));
    }
    model.plist1.setPlaySize(sizes);
    // From 2 the search passes 3 and 4 and lands on 5; the way back from 5 passes the same two and
    // lands on 2.
    EXPECT_EQ(nextEntryIndex(model.plist1, 2), 5);
    EXPECT_EQ(previousEntryIndex(model.plist1, 5), 2);
    EXPECT_EQ(nextEntryIndex(model.plist1, 6), std::nullopt);
    EXPECT_EQ(previousEntryIndex(model.plist1, 0), std::nullopt);

    sizes = {"1:00", "!", "!", "1:00", "!", "!", "!"};
    model.plist1.setPlaySize(sizes);
    // Entries 4 to 6 are all marked, so there is no next one, while going back passes 2 and 1 and
    // stops at 0.
    EXPECT_EQ(nextEntryIndex(model.plist1, 3), std::nullopt);
    EXPECT_EQ(previousEntryIndex(model.plist1, 3), 0);
    sizes = {"!", "!", "1:00", "1:00", "1:00", "1:00", "1:00"};
    model.plist1.setPlaySize(sizes);
    // Both entries before 2 are marked, so the search runs off the front and must not fall back to
    // index 0.
    EXPECT_EQ(previousEntryIndex(model.plist1, 2), std::nullopt);

    // Outside a stream folder "!" entries are not skipped.
    PlaylistModel plain = modelOf({"/s/a.mkv", "/s/b.mkv", "/s/c.mkv"});
    plain.plist1.setPlaySize({"1:00", "!", "1:00"});
    EXPECT_EQ(nextEntryIndex(plain.plist1, 0), 1);
    EXPECT_EQ(nextEntryIndex(PlayListArrays{}, 0), std::nullopt);
}

// The limit is strict: 3.0 stays 3.0, while 3.5 becomes 0.5. Subtracting only above three keeps
// the result from going below zero.
TEST(Sequencing, ResumeBacksUpThreeSecondsOnlyPastThree) {
    const struct {
        double stored;
        double resumed;
    } cases[] = {{40.0, 37.0}, {125.0, 122.0}, {3.0, 3.0}, {2.5, 2.5}, {2.0, 2.0}, {0.0, 0.0}, {3.5, 0.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(resumeTimeAfterReopen(c.stored), c.resumed) << c.stored;
}

// Fractions of a second are cut off, not rounded, so 59.9 gives "0:59". Minutes do not roll over
// into hours: 3725 seconds are 62 minutes and 5 seconds.
TEST(Durations, TextsAndPlayedFraction) {
    EXPECT_EQ(durationText(0.0), "0:00");
    EXPECT_EQ(durationText(59.9), "0:59");
    EXPECT_EQ(durationText(61.0), "1:01");
    EXPECT_EQ(durationText(3725.0), "62:05");
    EXPECT_DOUBLE_EQ(playedFraction(30.0, "1:00"), 0.5);
    // A negative position counts as the start of the file.
    EXPECT_DOUBLE_EQ(playedFraction(-100.0, "1:00"), 0.0);
    // Texts that give no usable length yield -100.0, which no real fraction can be. "0:00" belongs
    // with them because it would mean dividing by zero.
    EXPECT_DOUBLE_EQ(playedFraction(30.0, " "), -100.0);
    EXPECT_DOUBLE_EQ(playedFraction(30.0, "!"), -100.0);
    EXPECT_DOUBLE_EQ(playedFraction(30.0, "0:00"), -100.0);
}

TEST(Durations, SizesOfEveryEntryAndTheLongest) {
    QTemporaryDir dir;
    PlaylistModel model;
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    model.plist1.append(playlist_test::makeFile(dir.path(), "a.mkv"), {});
    model.plist1.append(QUrl::fromLocalFile(dir.filePath("gone.mkv")), {});
    model.plist1.append(playlist_test::makeFile(dir.path(), "broken.mkv"), {});
    model.plist1.append(playlist_test::makeFile(dir.path(), "b.mkv"), {});
    model.plist1.append(playlist_test::makeFile(dir.path(), "not yet probed.mkv"), {});
    // The three kinds of answer lead to three texts: a length is formatted, the unplayable value
    // becomes "!", and no answer yet becomes a blank. For gone.mkv this function would return
    // 1500.5, so its blank shows that a missing file gets no length from here.
    updateSizeOfFileInPlayList(model, [](const QString& path) -> std::optional<double> {
        if (path.endsWith("broken.mkv")) return kUnplayableDuration;
        if (path.endsWith("probed.mkv")) return std::nullopt;
        return path.endsWith("a.mkv") ? 90.0 : 1500.5;
    });
    EXPECT_EQ(model.plist1.playSize(), QStringList({"1:30", " ", "!", "25:00", " "}));
    // Only real lengths matter here: of 90 and 1500.5 seconds the longer one gives "25:00".
    EXPECT_EQ(model.stringMaxPlaySize, QStringLiteral("25:00"));
}

TEST(DurationCache, ProbesAgainOnlyWhenTheFileChanged) {
    QTemporaryDir dir;
    const QString path = playlist_test::makeFile(dir.path(), "a.mkv", 10).path();
    int probes = 0;
    // Each probe answers ten more than the last, so a returned value also tells which probe it
    // came from: 10.0 twice means the second call used the remembered one.
    DurationCache cache([&probes](const QString&) { return ++probes * 10.0; });
    EXPECT_DOUBLE_EQ(cache.durationSecOfMovieFile(path), 10.0);
    EXPECT_DOUBLE_EQ(cache.durationSecOfMovieFile(path), 10.0);
    EXPECT_EQ(probes, 1);
    playlist_test::makeFile(dir.path(), "a.mkv", 20);  // new size
    EXPECT_DOUBLE_EQ(cache.durationSecOfMovieFile(path), 20.0);
    EXPECT_EQ(probes, 2);
    // Same size, later modification time.
    QFile file(path);
    // ReadWrite opens the file without emptying it, so the size stays at 20 and only the time
    // differs. Setting the time needs an open file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A full minute ahead differs from the stored time even where the file system keeps times
    // coarsely.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_DOUBLE_EQ(cache.durationSecOfMovieFile(path), 30.0);
    EXPECT_EQ(cache.probeCount(), 3);
}

// Runs the event loop until the cache's fill has handed over its last answers.
bool waitForFill(bool& finished) {
    // The flag is taken by reference because the progress callback changes it while the loop runs;
    // a copy would never turn true.
    return test_support::waitUntil([&] { return finished; }, 20000);
}

TEST(DurationCache, TheFillProbesOnlyUnknownFilesOnceItMayStart) {
    QTemporaryDir dir;
    const QString known = playlist_test::makeFile(dir.path(), "known.mkv", 10).path();
    const QString fresh = playlist_test::makeFile(dir.path(), "fresh.mkv", 20).path();
    const QString gone = dir.filePath("gone.mkv");
    // Atomic because the fill probes on a worker thread while the test reads the count.
    std::atomic<int> probes{0};
    DurationCache cache([&probes](const QString& path) {
        ++probes;
        return path.endsWith("fresh.mkv") ? 42.0 : 7.0;
    });
    // Asking directly makes this file a remembered one before the fill starts, which accounts for
    // the first probe.
    EXPECT_DOUBLE_EQ(cache.durationSecOfMovieFile(known), 7.0);
    ASSERT_EQ(probes, 1);

    std::atomic<bool> mayStart{false};
    bool finished = false;
    int progressCalls = 0;
    // These lambdas refer to locals of the test, so the fill has to be over before the test
    // returns.
    cache.fillInBackground({known, fresh, gone}, [&] { return mayStart.load(); }, [&](bool over) {
        ++progressCalls;
        finished = over;
    });
    // Gives a fill that ignored its start condition time to show itself.
    test_support::pumpEvents(200);
    EXPECT_EQ(probes, 1);  // still waiting for its start
    EXPECT_FALSE(cache.rememberedDurationSecOfMovieFile(fresh));
    mayStart = true;
    ASSERT_TRUE(waitForFill(finished));
    EXPECT_EQ(probes, 2);  // fresh only: known was remembered, gone is not there
    EXPECT_EQ(cache.rememberedDurationSecOfMovieFile(fresh), 42.0);
    // How many answers one call covers is left open; only the last call has to say that the fill
    // is over.
    EXPECT_GE(progressCalls, 1);
    EXPECT_FALSE(cache.isFilling());
}

TEST(DurationCache, ACancelledFillDeliversNothing) {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 3; ++i) paths.append(playlist_test::makeFile(dir.path(), QStringLiteral("%1.mkv").arg(i)).path());
    DurationCache cache([](const QString&) { return 5.0; });
    bool called = false;
    cache.fillInBackground(paths, [] { return true; }, [&](bool) { called = true; });
    // No events are pumped between start and cancel, so nothing can have been delivered yet,
    // though the worker may already have answers.
    cache.cancelFill();
    // Lets anything still queued arrive before the checks; without it they would pass even if the
    // cancel did nothing.
    test_support::pumpEvents(200);
    EXPECT_FALSE(called);
    // Answers the worker found before the cancel never reach the cache.
    for (const QString& path : paths) EXPECT_FALSE(cache.rememberedDurationSecOfMovieFile(path));
}

TEST(DurationCache, TheStoreRecordComesBackAndBadEntriesAreSkipped) {
    QTemporaryDir dir;
    const QString a = playlist_test::makeFile(dir.path(), "a.mkv", 10).path();
    const QString b = playlist_test::makeFile(dir.path(), "b.mkv", 10).path();
    int probes = 0;
    DurationCache first([&probes](const QString& path) {
        ++probes;
        return path.endsWith("a.mkv") ? 61.5 : -100.0;
    });
    first.durationSecOfMovieFile(a);
    first.durationSecOfMovieFile(b);
    QVariantMap record = first.record();
    // Five entries, each spoilt in its own way: a length that is no number, one far too large, a
    // list with a value missing, a negative first value, and a text where a list belongs. A count
    // of 2 after restoring shows that all five were dropped without losing the two good ones.
    record.insert(QStringLiteral("/x/nan.mkv"), QVariantList{10, 0, std::nan("")});
    record.insert(QStringLiteral("/x/huge.mkv"), QVariantList{10, 0, 1e12});
    record.insert(QStringLiteral("/x/short.mkv"), QVariantList{10, 0});
    record.insert(QStringLiteral("/x/negative.mkv"), QVariantList{-1, 0, 3.0});
    record.insert(QStringLiteral("/x/text.mkv"), QStringLiteral("3.0"));

    // Shares the counter with the first cache, so a single probe by this one would raise it past 2
    // and give an answer in the thousands.
    DurationCache second([&probes](const QString&) { return ++probes * 1000.0; });
    second.restore(record);
    EXPECT_EQ(second.count(), 2);
    EXPECT_EQ(second.rememberedDurationSecOfMovieFile(a), 61.5);
    // The negative answer is remembered like any other, so such a file is not probed again after a
    // restart.
    EXPECT_EQ(second.rememberedDurationSecOfMovieFile(b), -100.0);
    EXPECT_EQ(probes, 2);
    // The size goes from 10 to 30, so the restored length no longer belongs to this file and must
    // not be handed out.
    playlist_test::makeFile(dir.path(), "a.mkv", 30);  // changed since it was stored
    EXPECT_FALSE(second.rememberedDurationSecOfMovieFile(a));
}

}  // namespace
