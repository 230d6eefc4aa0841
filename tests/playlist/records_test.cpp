/*
 * Tests for the playback records, from building and pruning them to archiving them in the store
 * and reading them back. Most tests fill the playlist, make one entry current with a position,
 * save, and then inspect the decoded maps. The total record holds one map for files and one for
 * folders, while the recent record holds the opened folders, videos and subtitles with a list
 * index. Whether a playlist came from a folder is itself saved in the store, so a test sets that
 * flag before an Auto save, which depends on it.
 */
#include "platform/defaults_cbor.h"
#include "playlist/file_records.h"
#include "playlist/folder_records.h"
#include "playlist/record_keys.h"
#include "playlist/record_pruning.h"
#include "playlist/record_values.h"
#include "playlist/recent_records.h"
#include "tests/playlist/playlist_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace k = record_keys;
using playlist_test::Library;
using playlist_test::makeFile;

namespace {

// Starts a fresh playlist whose entries all carry default records, so a value found later in the
// store comes from what the test entered.
void playEntries(Library& lib, const QList<QUrl>& files) {
    lib.model.plist1.cleanAndAllocPlayBeforeRestoring();
    for (const QUrl& file : files) lib.model.plist1.append(file, {});
}

// Taking the entry overwrites current with the values in the arrays, so the time and audio track
// must be set afterwards. They stay in current alone; the arrays are not updated here.
void enter(Library& lib, qsizetype index, double time, qint32 audio = kNoAudioTrack) {
    lib.model.takeCurrentEntryAt(index);
    lib.model.current.reOpenCTimeSec = time;
    lib.model.current.reOpenAudioIdx = audio;
}

// One second per step gives each index its own stamp, and a higher index is always newer.
QString stampAt(int i) {
    return recordTimeStamp(QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(i));
}

// Each record holds nothing but its access stamp, which is enough for pruning to rank it. The
// number in the key equals the age rank, so a test can name the exact record at the cut: prefix +
// "0" is the oldest.
QVariantMap recordsWithStamps(int count, const QString& prefix) {
    QVariantMap records;
    for (int i = 0; i < count; ++i) {
        QVariantMap record;
        record.insert(k::laccs, stampAt(i));
        records.insert(prefix + QString::number(i), record);
    }
    return records;
}

// Stamps are compared as text, so each field needs its leading zeros for text order to match time
// order. Adding 958 ms to 3.042 s carries into the seconds and gives 04.000, with the three zeros
// kept.
TEST(TimeStamp, LocalTimeWithMillisecondsOfFixedLength) {
    const QDateTime when(QDate(2024, 3, 9), QTime(7, 5, 3, 42));
    EXPECT_EQ(recordTimeStamp(when), "2024-03-09 07:05:03.042");
    EXPECT_EQ(recordTimeStamp(when.addMSecs(958)), "2024-03-09 07:05:04.000");
    EXPECT_LT(recordTimeStamp(when).toLower(), recordTimeStamp(when.addMSecs(1)).toLower());
}

// With 8001 old records the newest 3999 stay, which are numbers 4002 to 8000, since 8001 - 3999 =
// 4002. The record of the current file is then added, making 4000.
TEST(Pruning, FileRecordsPastTheLimitKeepTheNewest3999) {
    QTemporaryDir dir;
    Library lib;
    playEntries(lib, {makeFile(dir.path(), "new.mkv")});
    enter(lib, 0, 1.0);
    const QVariantMap pruned = newDicFromTtFileDic(recordsWithStamps(8001, "/old/"), lib.model, lib.records.now());
    EXPECT_EQ(pruned.size(), 4000);
    EXPECT_TRUE(pruned.contains(QStringLiteral("/old/8000")));
    EXPECT_TRUE(pruned.contains(QStringLiteral("/old/4002")));
    EXPECT_FALSE(pruned.contains(QStringLiteral("/old/4001")));
    EXPECT_TRUE(pruned.contains(lib.model.current.reOpenURL->path()));

    // At the limit nothing is pruned.
    EXPECT_EQ(newDicFromTtFileDic(recordsWithStamps(8000, "/old/"), lib.model, lib.records.now()).size(), 8001);
}

// The two bookkeeping keys count towards the limit, yet they are neither removed nor counted among
// the 2499 kept. Of the folders 0 to 4998, those from 2500 on remain, since 4999 - 2499 = 2500.
TEST(Pruning, FolderRecordsKeepBookkeepingAndTheNewest2499) {
    QVariantMap folders = recordsWithStamps(4999, "/f/");
    folders.insert(k::rcfdpath, QStringLiteral("/f/1"));
    // This gets the oldest possible stamp, so it would be among the first to go if it were ranked
    // like a folder.
    folders.insert(k::rcplist1, QVariantMap{{k::laccs, stampAt(0)}});
    ASSERT_EQ(folders.size(), kFolderRecordLimit + 1);
    pruneRecords(folders, kFolderRecordLimit, kFolderRecordKeep);
    EXPECT_EQ(folders.size(), 2499 + 2);
    EXPECT_TRUE(folders.contains(k::rcfdpath));
    EXPECT_TRUE(folders.contains(k::rcplist1));
    EXPECT_TRUE(folders.contains(QStringLiteral("/f/4998")));
    EXPECT_FALSE(folders.contains(QStringLiteral("/f/2499")));
}

// With one stamp shared by all 8001 records, pruning removes a single record and leaves 8000, not
// the 3999 that distinct stamps would give. The keep count is therefore no upper bound on the size
// after pruning.
TEST(Pruning, EqualStampsCollapseSoOnlyOneRecordGoes) {
    QVariantMap records;
    for (int i = 0; i < 8001; ++i) records.insert(QString::number(i), QVariantMap{{k::laccs, stampAt(0)}});
    pruneRecords(records, kFileRecordLimit, kFileRecordKeep);
    EXPECT_EQ(records.size(), 8000);
}

// Plays two files in turn and saves after each. The second save must leave the first file's
// position and choices in place while the playlist record moves on to the second file. The value
// types are checked too, because integers, doubles and URLs have to survive the archive as such.
TEST(TotalRecord, FilesOfOneFolderOpenedAsFiles) {
    QTemporaryDir dir;
    Library lib;
    const QUrl e1 = makeFile(dir.path(), "Show.E01.mkv", 100);
    const QUrl e2 = makeFile(dir.path(), "Show.E02.mkv", 200);
    playEntries(lib, {e1, e2});
    // Marks the playlist as opened from files, so the Auto saves below put it under rcplist1 and
    // not under a folder path.
    lib.records.saveRecentIsFolder(false);
    enter(lib, 0, 40.5, 2);
    lib.model.current.reOpenSubtitleIdxs = {QStringLiteral("Show.E01#*QRW*SPC*KEY*#srt")};
    lib.model.current.reOpenDelayDic = {{QStringLiteral("Show.E01#*QRW*SPC*KEY*#srt"), -500}};
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);
    enter(lib, 1, 2.0);
    lib.model.current.reOpenDone = true;
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);

    const std::optional<QVariantMap> total = lib.records.totalFdFlsDic();
    ASSERT_TRUE(total);
    EXPECT_EQ(total->size(), 2);
    EXPECT_TRUE(total->contains(k::ttfile) && total->contains(k::ttfolder));
    const QVariantMap folders = mapAt(*total, k::ttfolder);
    EXPECT_EQ(folders.size(), 1);
    const QVariantMap plist1 = mapAt(folders, k::rcplist1);
    // The playlist record names the entry that was current at the last save, here e2.
    EXPECT_EQ(plist1.value(k::cpath).toString(), e2.path());
    EXPECT_EQ(urlsFromArray(plist1.value(k::lurls)), QList<QUrl>({e1, e2}));
    // The entries come back as URLs, not as strings.
    EXPECT_EQ(plist1.value(k::lurls).toList().at(0).typeId(), QMetaType::QUrl);
    // Date and time to the millisecond take 10 + 1 + 12 = 23 characters.
    EXPECT_EQ(plist1.value(k::laccs).toString().size(), 23);

    const QVariantMap files = mapAt(*total, k::ttfile);
    ASSERT_EQ(files.size(), 2);
    const QVariantMap first = mapAt(files, e1.path());
    EXPECT_EQ(first.value(k::fsize).toLongLong(), 100);
    // Size and audio track must stay integers, while the time must stay a double even when it is a
    // whole number.
    EXPECT_TRUE(isRecordInteger(first.value(k::fsize)));
    EXPECT_EQ(first.value(k::ctime).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(first.value(k::ctime).toDouble(), 40.5);
    EXPECT_TRUE(isRecordInteger(first.value(k::caudio)));
    EXPECT_EQ(first.value(k::caudio).toLongLong(), 2);
    EXPECT_EQ(first.value(k::csubtitleidxs).toList().at(0).toString(), "Show.E01#*QRW*SPC*KEY*#srt");
    EXPECT_EQ(first.value(k::cdelaydic).toMap().value("Show.E01#*QRW*SPC*KEY*#srt").toLongLong(), -500);
    EXPECT_EQ(first.value(k::cdone), QVariant(false));
    const QVariantMap second = mapAt(files, e2.path());
    EXPECT_EQ(second.value(k::ctime).typeId(), QMetaType::Double);  // 2.0 stays a double
    EXPECT_EQ(second.value(k::cdone), QVariant(true));
    EXPECT_EQ(second.keys().size(), 7);
}

// A folder playlist is stored under its folder's path, with rcfdpath pointing to it, while a file
// playlist goes to rcplist1. Saving one kind must therefore leave the other readable, which is
// what lets both be reopened later.
TEST(TotalRecord, FolderPlaylistIsStoredUnderItsFolderAndSurvivesFilePlaylists) {
    QTemporaryDir dir;
    Library lib;
    const QUrl a = makeFile(dir.path() + "/Show", "E01.mkv");
    playEntries(lib, {a});
    enter(lib, 0, 1.0);
    lib.records.saveRecentIsFolder(true);
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);

    const QUrl other = makeFile(dir.path() + "/Other", "x.mkv");
    playEntries(lib, {other});
    enter(lib, 0, 1.0);
    lib.records.saveRecentIsFolder(false);
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);

    const QVariantMap folders = mapAt(*lib.records.totalFdFlsDic(), k::ttfolder);
    // The file playlist was saved last, yet the pointer still names Show.
    EXPECT_EQ(folders.value(k::rcfdpath).toString(), dir.path() + "/Show");
    EXPECT_EQ(mapAt(folders, dir.path() + "/Show").value(k::cpath).toString(), a.path());
    EXPECT_EQ(mapAt(folders, k::rcplist1).value(k::cpath).toString(), other.path());
    // The lookup finds the folder even though this URL ends in a slash and the stored key does
    // not.
    EXPECT_TRUE(getSavedEachFolderDicFromURL(QUrl::fromLocalFile(dir.path() + "/Show/"), lib.records.totalFdFlsDic()));
    // The explicit flags override where the playlist came from.
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Folder, lib.model);
    // x.mkv was opened as a file, but the Folder flag files its playlist under its parent folder
    // and moves the pointer there.
    EXPECT_EQ(mapAt(*lib.records.totalFdFlsDic(), k::ttfolder).value(k::rcfdpath).toString(), dir.path() + "/Other");
}

// The save still leaves a readable total record, with both inner maps empty, so a reader has to
// tell an empty record from an absent one.
TEST(TotalRecord, NothingIsWrittenWithoutAPlaylistOrCurrentEntry) {
    Library lib;
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);
    const std::optional<QVariantMap> total = lib.records.totalFdFlsDic();
    ASSERT_TRUE(total);
    EXPECT_TRUE(mapAt(*total, k::ttfile).isEmpty());
    EXPECT_TRUE(mapAt(*total, k::ttfolder).isEmpty());
}

// The stored size works as the check that a path still holds the same file. Rewriting it with 101
// bytes in place of 100 makes the lookup return nothing, and the entry falls back to a default
// record instead of resuming at 70 seconds.
TEST(FileRecord, ValidOnlyWhileTheSizeIsUnchanged) {
    QTemporaryDir dir;
    Library lib;
    const QUrl file = makeFile(dir.path(), "E01.mkv", 100);
    playEntries(lib, {file});
    enter(lib, 0, 70.0, 1);
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);
    EXPECT_DOUBLE_EQ(storedOrDefaultRecord(file, lib.records.totalFdFlsDic()).time, 70.0);
    makeFile(dir.path(), "E01.mkv", 101);
    EXPECT_FALSE(getSavedEachFileDicFromURL(file, lib.records.totalFdFlsDic()));
    EXPECT_EQ(storedOrDefaultRecord(file, lib.records.totalFdFlsDic()), EntryRecord{});
}

// Each key is judged alone: the text "two" costs only the audio track, while the time beside it is
// still used. Number types are read leniently, so the integer 12 becomes 12.0 and 1 counts as
// done.
TEST(FileRecord, MissingOrMistypedKeysTakeTheirDefaultsOneByOne) {
    QVariantMap stored;
    stored.insert(k::ctime, 12);  // an integer still reads as a time
    stored.insert(k::caudio, QStringLiteral("two"));
    stored.insert(k::cdone, 1);
    const EntryRecord record = entryRecordFromFileRecord(stored);
    EXPECT_DOUBLE_EQ(record.time, 12.0);
    EXPECT_EQ(record.audio, kNoAudioTrack);
    EXPECT_TRUE(record.subtitle.isEmpty());
    EXPECT_TRUE(record.done);
}

// No entry is made current and nothing is saved, so the time and the done mark can only come from
// the arrays, and the size from the file on disk. A URL that is not in the playlist gives no
// record.
TEST(FileRecord, ResetRecordComesFromTheArrays) {
    QTemporaryDir dir;
    Library lib;
    const QUrl file = makeFile(dir.path(), "E01.mkv", 64);
    playEntries(lib, {file});
    EntryRecord record;
    record.time = 5.0;
    record.done = true;
    lib.model.plist1.setRecordAt(0, record);
    const std::optional<QVariantMap> reset = getResetEachFileDicFromURL(file, lib.model.plist1, lib.records.now());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->value(k::fsize).toLongLong(), 64);
    EXPECT_EQ(entryRecordFromFileRecord(*reset), record);
    EXPECT_FALSE(getResetEachFileDicFromURL(QUrl::fromLocalFile("/elsewhere.mkv"), lib.model.plist1, lib.records.now()));
}

// Map keys are sorted, so the order in which things were opened survives only in the lurls list.
// b.mkv is put before a.mkv to show that the list is not sorted by name.
TEST(RecentRecord, InnerDictionariesListEntriesInSourceOrder) {
    QTemporaryDir dir;
    Library lib;
    GroupList& groups = lib.model.groups;
    groups.openedFolderURLs = {QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(dir.path() + "/gone")};
    groups.openedVideoFileURLs = {makeFile(dir.path(), "b.mkv"), makeFile(dir.path(), "a.mkv")};
    groups.indexList = 1;
    lib.records.saveRecentFdFlsData(RecentSaveFlag::All, groups);

    const std::optional<QVariantMap> recent = lib.records.recentFdFlsDic();
    ASSERT_TRUE(recent);
    // Folders, videos, subtitles and the list index; the subtitle map is present even though it is
    // empty.
    EXPECT_EQ(recent->size(), 4);
    const QVariantMap folders = *getSavedRecentFolderDicFromRecentFdFlsDic(recent);
    // The vanished folder has no bookmark and is left out.
    EXPECT_EQ(urlsFromArray(folders.value(k::lurls)), QList<QUrl>({QUrl::fromLocalFile(dir.path())}));
    const std::optional<AccessEntry> folder = accessEntryFromValue(folders.value(dir.path()));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->writable);
    EXPECT_TRUE(folder->folder);
    EXPECT_FALSE(folder->bookmark.isEmpty());
    const QVariantMap videos = *getSavedRecentVideoDicFromRecentFdFlsDic(recent);
    EXPECT_EQ(urlsFromArray(videos.value(k::lurls)), groups.openedVideoFileURLs);
    EXPECT_FALSE(accessEntryFromValue(videos.value(groups.openedVideoFileURLs.at(0).path()))->folder);
    EXPECT_TRUE(getSavedRecentSubtitleDicFromRecentFdFlsDic(recent)->isEmpty());
    EXPECT_EQ(getSavedRecentPList0IndexFromRecentFdFlsDic(recent), 1);
}

// After the first save the videos and the index change too, so a Subtitle save that wrote more
// than the subtitles would show up as a difference from the earlier snapshot.
TEST(RecentRecord, SubtitleFlagKeepsTheOtherValues) {
    QTemporaryDir dir;
    Library lib;
    GroupList& groups = lib.model.groups;
    groups.openedVideoFileURLs = {makeFile(dir.path(), "a.mkv")};
    groups.indexList = 0;
    lib.records.saveRecentFdFlsData(RecentSaveFlag::All, groups);
    const QVariantMap before = *lib.records.recentFdFlsDic();

    groups.openedVideoFileURLs = {makeFile(dir.path(), "other.mkv")};
    groups.openedSubtitleFileURLs = {makeFile(dir.path(), "a.srt")};
    groups.indexList = 3;
    lib.records.saveRecentFdFlsData(RecentSaveFlag::Subtitle, groups);
    const QVariantMap after = *lib.records.recentFdFlsDic();
    EXPECT_EQ(after.value(k::rcvideo), before.value(k::rcvideo));
    EXPECT_EQ(after.value(k::rcfolder), before.value(k::rcfolder));
    EXPECT_EQ(after.value(k::rcplist0idx), before.value(k::rcplist0idx));
    EXPECT_EQ(urlsFromArray(mapAt(after, k::rcsubtitle).value(k::lurls)), groups.openedSubtitleFileURLs);
}

// Decodes the raw bytes from the store without going through the records class, so the stored form
// itself is checked. The space in the name shows that paths are kept unescaped, both as map keys
// and in the URLs.
TEST(Archive, TheStoresArchiveReaderDecodesOurRecords) {
    QTemporaryDir dir;
    Library lib;
    playEntries(lib, {makeFile(dir.path(), "a b.mkv")});
    enter(lib, 0, 2.0);
    lib.records.saveTotalFdFlsData(TotalSaveFlag::Auto, lib.model);
    const QVariant decoded = unarchiveObjectWithData(lib.store.dataForKey(k::totalFdFlsData));
    ASSERT_TRUE(decoded.isValid());
    const QVariantMap plist1 = decoded.toMap().value(k::ttfolder).toMap().value(k::rcplist1).toMap();
    EXPECT_EQ(plist1.value(k::lurls).toList().value(0).toUrl().path(), dir.path() + "/a b.mkv");
    const QVariantMap file = decoded.toMap().value(k::ttfile).toMap().value(dir.path() + "/a b.mkv").toMap();
    EXPECT_EQ(file.value(k::ctime).typeId(), QMetaType::Double);
}

// Two stores use the same database file one after the other. The inner block ends the first one
// before the second opens, so whatever the second finds must have been written to disk.
TEST(Archive, AStoreWrittenByOneRunIsReadByTheNext) {
    QTemporaryDir dir;
    const QString database = dir.filePath("store.sqlite");
    const QUrl file = makeFile(dir.path(), "E01.mkv", 10);
    {
        Library first(database);
        playEntries(first, {file});
        enter(first, 0, 33.0, 1);
        first.records.saveRecentIsFolder(true);
        first.records.saveTotalFdFlsData(TotalSaveFlag::Auto, first.model);
    }
    Library second(database);
    EXPECT_TRUE(second.records.getSavedRecentIsFolder());
    const EntryRecord restored = storedOrDefaultRecord(file, second.records.totalFdFlsDic());
    EXPECT_DOUBLE_EQ(restored.time, 33.0);
    EXPECT_EQ(restored.audio, 1);
}

// Covers two kinds of bad data: bytes that are no archive, and a well-formed archive whose root is
// a number and not a map. Both read as no record, and the list index then falls back to 0.
TEST(Archive, UndecodableRecordsReadAsAbsent) {
    Library lib;
    // The explicit length of 11 covers the nine characters of text and the two trailing bytes.
    lib.store.setObject(QByteArray("not cbor \xff\xff", 11), k::totalFdFlsData);
    EXPECT_FALSE(lib.records.totalFdFlsDic());
    lib.store.setObject(archivedDataWithRootObject(QVariant(5)), k::recentFdFlsData);
    EXPECT_FALSE(lib.records.recentFdFlsDic());
    EXPECT_EQ(getSavedRecentPList0IndexFromRecentFdFlsDic(lib.records.recentFdFlsDic()), 0);
}

}  // namespace
