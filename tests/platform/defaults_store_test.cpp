// The settings store over its SQLite file: what survives to the next run, what
// never reaches the file, and how a damaged or foreign file is handled.
#include "app/settings.h"
#include "log_capture.h"
#include "platform/defaults.h"
#include "platform/defaults_cbor.h"
#include "platform/defaults_sqlite.h"
#include "store_file.h"
#include "tests/test_support.h"

#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Exercises the Defaults store over real SQLite files in a temporary folder that lasts for one
// test. Values are written through one instance and read through a second one or directly from the
// file, so that a value held only in memory cannot pass for a stored one. Later groups put damaged
// files, undecodable values and other table layouts at the store's path before or while it is
// open. They check that the store goes on answering, what it logs and what it keeps aside. The end
// covers memory-only use, the standard path and reads from several threads.
class DefaultsStoreTest : public ::testing::Test {
protected:
    // The zembrix folder does not exist at first, so a store opened here has to create it as well
    // as the file.
    QString path() const { return dir_.filePath(QStringLiteral("zembrix/settings.sqlite3")); }

    QTemporaryDir dir_;
};

// A file that cannot be opened gives an empty array, which the callers' checks then report as a
// difference.
QByteArray readAllBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct StoredCase {
    const char* key;
    QVariant value;  // in the type it reads back as
};

// Integers are given as qint64 because that is the type they are read back in; a plain int would
// fail the type comparison.
std::vector<StoredCase> valuesOfEveryKind() {
    return {
        {"text", QStringLiteral("Noto Sans CJK KR")},
        {"integer", QVariant(qint64(-42))},
        {"bigUnsigned", QVariant(quint64(18446744073709551615ULL))},
        {"float", QVariant(0.03f)},
        {"double", QVariant(1234.5678901234)},
        {"boolean", QVariant(true)},
        {"data", QVariant(QByteArray("\x00\x01\xff", 3))},
        {"url", QVariant(QUrl::fromLocalFile(QStringLiteral("/movies/a b#1.mkv")))},
        {"list", QVariantList{qint64(1), QStringLiteral("two"), 3.5f}},
        {"map", QVariantMap{{QStringLiteral("Helvetica"), 0.05f},
                            {QStringLiteral("nested"), QVariantMap{{QStringLiteral("on"), false}}}}},
    };
}

TEST_F(DefaultsStoreTest, ValuesReachANewInstanceWithTheirTypes) {
    {
        Defaults writer(path());
        for (const StoredCase& c : valuesOfEveryKind()) ASSERT_TRUE(writer.setObject(c.value, c.key)) << c.key;
        // This instance opens the file while the writer still has it open, so the values must be
        // visible before the writer closes.
        Defaults alongside(path());
        for (const StoredCase& c : valuesOfEveryKind()) EXPECT_EQ(alongside.objectForKey(c.key), c.value) << c.key;
    }
    Defaults nextRun(path());
    for (const StoredCase& c : valuesOfEveryKind()) {
        const QVariant read = nextRun.objectForKey(c.key);
        EXPECT_EQ(read, c.value) << c.key;
        // Equality alone would accept a float that came back as a double, since QVariant compares
        // numbers by value.
        EXPECT_EQ(read.typeId(), c.value.typeId()) << c.key;
    }
}

TEST_F(DefaultsStoreTest, TheWritingInstanceReadsWhatTheNextRunWillRead) {
    Defaults store(path());
    // The writer must hand back the decoded form and not the object it was given: the hash becomes
    // a map, the int a qint64 and the string list a QVariantList. Otherwise a program would see
    // one type now and another after a restart.
    store.setObject(QVariantHash{{QStringLiteral("a"), 1}}, QStringLiteral("hash"));
    store.setObject(QStringList{QStringLiteral("x")}, QStringLiteral("strings"));
    EXPECT_EQ(store.objectForKey(QStringLiteral("hash")), QVariant(QVariantMap{{QStringLiteral("a"), qint64(1)}}));
    EXPECT_EQ(store.objectForKey(QStringLiteral("strings")).typeId(), QMetaType::QVariantList);
}

TEST_F(DefaultsStoreTest, RegisteredValuesAreNeverWritten) {
    Defaults store(path());
    registerSettingDefaults(store);
    // Reading every registered key comes first, to show that a read does not copy the registered
    // value into the file.
    for (const QString& key : store.allKeys()) store.objectForKey(key);
    store.setObject(0.5f, QStringLiteral("Volume"));
    // The keys are read from the file itself, so this does not depend on what the store reports
    // about itself on the next line.
    EXPECT_EQ(store_file::keys(path()), QStringList{QStringLiteral("Volume")});
    EXPECT_EQ(store.storedKeys(), QStringList{QStringLiteral("Volume")});
}

TEST_F(DefaultsStoreTest, AnotherConnectionSeesWritesAndRemovals) {
    Defaults first(path());
    Defaults second(path());
    // Values are registered for one instance and not in the file, so the fallback to 1.0 further
    // down can come from this call alone.
    second.registerDefaults({{QStringLiteral("Volume"), 1.0f}});
    first.setObject(0.25f, QStringLiteral("Volume"));
    EXPECT_EQ(second.floatForKey(QStringLiteral("Volume")), 0.25f);
    // Storing an invalid QVariant removes the key.
    first.setObject(QVariant(), QStringLiteral("Volume"));
    EXPECT_EQ(second.floatForKey(QStringLiteral("Volume")), 1.0f);
    EXPECT_TRUE(second.storedKeys().isEmpty());
}

TEST_F(DefaultsStoreTest, RemovingAKeyBringsBackItsRegisteredValue) {
    Defaults store(path());
    store.registerDefaults({{QStringLiteral("AspectRatio"), QStringLiteral("SAR")}});
    store.setObject(QStringLiteral("16:9"), QStringLiteral("AspectRatio"));
    ASSERT_TRUE(store.removeObjectForKey(QStringLiteral("AspectRatio")));
    EXPECT_EQ(store.stringForKey(QStringLiteral("AspectRatio")), QStringLiteral("SAR"));
    // A new instance has nothing registered, so a null string shows that the row is really gone
    // from the file.
    EXPECT_EQ(Defaults(path()).stringForKey(QStringLiteral("AspectRatio")), QString());
}

TEST_F(DefaultsStoreTest, AValueOfAnUnstorableTypeChangesNothing) {
    Defaults store(path());
    store.setObject(QStringLiteral("kept"), QStringLiteral("key"));
    LogCapture log;
    EXPECT_FALSE(store.setObject(QPoint(1, 2), QStringLiteral("key")));
    // One item that cannot be stored makes the whole list fail; nothing is written in part.
    EXPECT_FALSE(store.setObject(QVariantList{QDateTime::currentDateTime()}, QStringLiteral("key")));
    EXPECT_EQ(store.stringForKey(QStringLiteral("key")), QStringLiteral("kept"));
    EXPECT_EQ(Defaults(path()).stringForKey(QStringLiteral("key")), QStringLiteral("kept"));
    // Each of the two refusals writes one log line.
    EXPECT_EQ(log.lines().size(), 2);
}

// ---- files that cannot be read ----

struct BrokenFileCase {
    const char* name;
    // The scratch path is for a case that has to build a real database first; the others ignore
    // it.
    std::function<QByteArray(const QString& scratch)> bytes;
};

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (char& b : bytes) b = char(QRandomGenerator::global()->generate());
    return bytes;
}

// A real store with several pages of values, cut off in the middle.
QByteArray truncatedDatabase(const QString& scratch) {
    {
        Defaults full(scratch);
        // 40 values of 8000 bytes make about 320,000 bytes, far more than one database page, so
        // the cut loses whole pages that the file's header still counts.
        for (int i = 0; i < 40; ++i) full.setObject(QByteArray(8000, char('a' + i % 26)), QString::number(i));
    }
    const QByteArray whole = readAllBytes(scratch);
    return whole.left(whole.size() / 2);
}

class BrokenStoreFileTest : public DefaultsStoreTest, public ::testing::WithParamInterface<BrokenFileCase> {};

// The broken file is in place before the store opens. The store has to move it aside, start a new
// file, answer with registered values and accept writes, all in the same run.
TEST_P(BrokenStoreFileTest, IsKeptBesideAFreshStoreThatAnswersDefaults) {
    const QByteArray broken = GetParam().bytes(dir_.filePath(QStringLiteral("scratch.sqlite3")));
    // SQLite takes an empty file for a new database, so empty input would not test a broken one.
    ASSERT_FALSE(broken.isEmpty());
    ASSERT_TRUE(test_support::writeFile(path(), broken));
    LogCapture log;
    {
        Defaults store(path());
        registerSettingDefaults(store);
        EXPECT_EQ(store.objectForKey(QStringLiteral("Volume")), QVariant(1.0f));
        EXPECT_TRUE(store.setObject(0.5f, QStringLiteral("Volume")));
    }
    // Opening, reading and writing together leave one message, which says where the old file went.
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(log.lines().first().contains(QLatin1String("kept as")));
    const QStringList aside = store_file::asideFiles(path(), QStringLiteral("broken"));
    ASSERT_EQ(aside.size(), 1);
    // The file set aside must be the same byte for byte, so that its contents can still be
    // recovered.
    EXPECT_EQ(readAllBytes(aside.first()), broken);
    // A further instance finds the value, so the replacement is a working file and not a store in
    // memory.
    EXPECT_EQ(Defaults(path()).floatForKey(QStringLiteral("Volume")), 0.5f);
    EXPECT_EQ(store_file::layoutVersion(path()), kDefaultsLayoutVersion);
}

// The three files fail in different places: one has no valid header, one has the 16-byte SQLite
// header (its closing zero byte included) before random bytes, and one is a real database that
// ends too early.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStoreFileTest,
    ::testing::Values(
        BrokenFileCase{"randomBytes", [](const QString&) { return randomBytes(4096); }},
        BrokenFileCase{"headerThenGarbage",
                       [](const QString&) { return QByteArray("SQLite format 3", 16) + randomBytes(8192); }},
        BrokenFileCase{"truncatedDatabase", truncatedDatabase}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefaultsStoreTest, TwoBrokenFilesInOneSecondAreBothKept) {
    for (int round = 0; round < 2; ++round) {
        // The store of the previous round is closed by now, so this overwrites the fresh file it
        // left. Both rounds normally fall within one second, so a name for the kept file made from
        // the time in seconds alone would clash.
        ASSERT_TRUE(test_support::writeFile(path(), randomBytes(2048)));
        LogCapture log;
        Defaults store(path());
    }
    EXPECT_EQ(store_file::asideFiles(path(), QStringLiteral("broken")).size(), 2);
}

TEST_F(DefaultsStoreTest, AnUndecodableValueIsIgnoredAndLoggedOnce) {
    {
        Defaults store(path());
        store.setObject(0.5f, QStringLiteral("Volume"));
        store.setObject(QStringLiteral("4:3"), QStringLiteral("AspectRatio"));
    }
    // A text item cut short: the header promises ten bytes, three follow.
    ASSERT_TRUE(store_file::plant(path(), QStringLiteral("AspectRatio"), QByteArray("\x6a" "abc")));
    LogCapture log;
    // The bad value was planted while no store was open, so this instance meets it in an existing
    // file.
    Defaults store(path());
    store.registerDefaults({{QStringLiteral("AspectRatio"), QStringLiteral("SAR")}});
    EXPECT_EQ(store.stringForKey(QStringLiteral("AspectRatio")), QStringLiteral("SAR"));
    // The second read must give the same answer without a second log line.
    EXPECT_EQ(store.stringForKey(QStringLiteral("AspectRatio")), QStringLiteral("SAR"));
    EXPECT_EQ(store.floatForKey(QStringLiteral("Volume")), 0.5f);
    // A value that cannot be decoded counts as not stored, although its row is still in the file.
    EXPECT_EQ(store.storedKeys(), QStringList{QStringLiteral("Volume")});
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(QLatin1String("\"AspectRatio\"")));
    // One bad value is no reason to replace the file; the good Volume beside it would be lost.
    EXPECT_TRUE(store_file::asideFiles(path(), QStringLiteral("broken")).isEmpty());

    // Writing the key again replaces the bad row, and a new instance reads the new value.
    store.setObject(QStringLiteral("16:9"), QStringLiteral("AspectRatio"));
    EXPECT_EQ(Defaults(path()).stringForKey(QStringLiteral("AspectRatio")), QStringLiteral("16:9"));
    EXPECT_EQ(log.lines().size(), 1);
}

TEST_F(DefaultsStoreTest, AnUndecodableValueWrittenByAnotherPlayerIsIgnored) {
    Defaults store(path());
    store.registerDefaults({{QStringLiteral("AspectRatio"), QStringLiteral("SAR")}});
    store.setObject(QStringLiteral("4:3"), QStringLiteral("AspectRatio"));
    LogCapture log;
    // The bytes are planted behind the back of an open store. It must notice the change and fall
    // back to the registered "SAR", not to the "4:3" it wrote itself.
    ASSERT_TRUE(store_file::plant(path(), QStringLiteral("AspectRatio"), QByteArray("\xff")));
    EXPECT_EQ(store.stringForKey(QStringLiteral("AspectRatio")), QStringLiteral("SAR"));
    EXPECT_EQ(store.stringForKey(QStringLiteral("AspectRatio")), QStringLiteral("SAR"));
    EXPECT_EQ(log.lines().size(), 1);
}

// ---- files of another layout ----

struct LayoutCase {
    const char* name;
    const char* sql;    // makes the file
    const char* label;  // how it is kept aside
};

class OtherLayoutTest : public DefaultsStoreTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(OtherLayoutTest, IsMovedAsideIntactAndNeverRead) {
    ASSERT_TRUE(store_file::exec(path(), QString::fromLatin1(GetParam().sql)));
    // The version is noted before the store touches the file and compared with the file set aside
    // below, which shows that the old file was not converted on the way.
    const int versionBefore = store_file::layoutVersion(path());
    LogCapture log;
    {
        Defaults store(path());
        store.registerDefaults({{QStringLiteral("Volume"), 1.0f}});
        EXPECT_EQ(store.objectForKey(QStringLiteral("Volume")), QVariant(1.0f));
        // Nothing of the old file may show up here, even where it has a defaults table with a
        // Volume row.
        EXPECT_TRUE(store.storedKeys().isEmpty());
    }
    EXPECT_EQ(log.lines().size(), 1);
    // The label tells the two reasons apart: "layout" for a file of another version, "broken" for
    // one that has our version number but lacks the table.
    const QStringList aside = store_file::asideFiles(path(), QString::fromLatin1(GetParam().label));
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(store_file::layoutVersion(aside.first()), versionBefore);
    EXPECT_EQ(store_file::layoutVersion(path()), kDefaultsLayoutVersion);
}

// 0x3e80 is the CBOR half float 1.5: a newer layout's value that must not be taken for ours.
INSTANTIATE_TEST_SUITE_P(
    Files, OtherLayoutTest,
    ::testing::Values(
        LayoutCase{"newerLayout",
                   "CREATE TABLE defaults(key TEXT PRIMARY KEY, value BLOB, domain TEXT) WITHOUT ROWID;"
                   "INSERT INTO defaults VALUES('Volume', x'f93e00', 'user'); PRAGMA user_version = 2;",
                   "layout"},
        LayoutCase{"foreignDatabase", "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('x');", "layout"},
        LayoutCase{"ourVersionWithoutTheTable", "CREATE TABLE other(a); PRAGMA user_version = 1;", "broken"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefaultsStoreTest, AFolderThatCannotExistKeepsValuesInMemory) {
    // A plain file takes the place of the folder, so the folder cannot be created and the database
    // cannot be opened.
    ASSERT_TRUE(test_support::writeFile(dir_.filePath(QStringLiteral("zembrix")), "a file, not a folder"));
    LogCapture log;
    Defaults store(path());
    // The false result says that the value did not reach a file, yet the same instance still
    // returns it on the next line.
    EXPECT_FALSE(store.setObject(7, QStringLiteral("TextEncodingPopUpItem2")));
    EXPECT_EQ(store.integerForKey(QStringLiteral("TextEncodingPopUpItem2")), 7);
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(DefaultsMemoryStore, KeepsValuesWithoutAFile) {
    Defaults store{QString()};
    // Without a path there is no file to miss, so the write counts as successful, unlike the write
    // under the impossible folder above.
    EXPECT_TRUE(store.setObject(3, QStringLiteral("n")));
    EXPECT_EQ(store.integerForKey(QStringLiteral("n")), 3);
}

struct PathCase {
    const char* name;
    // No value stands for an unset variable, which is a different case from one set to empty text.
    std::optional<QByteArray> xdgConfigHome;
    QString expected;  // below $HOME
};

TEST(DefaultsStandardPath, FollowsXdgConfigHomeWhenItIsAbsolute) {
    // The environment belongs to the whole process, so both variables are saved here and put back
    // after the loop for the tests that follow.
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/viewer");
    const std::vector<PathCase> cases = {
        {"absolute", QByteArray("/tmp/cfg"), QStringLiteral("/tmp/cfg/zembrix/settings.sqlite3")},
        {"unset", std::nullopt, QStringLiteral("/home/viewer/.config/zembrix/settings.sqlite3")},
        {"empty", QByteArray(""), QStringLiteral("/home/viewer/.config/zembrix/settings.sqlite3")},
        {"relative", QByteArray("cfg"), QStringLiteral("/home/viewer/.config/zembrix/settings.sqlite3")},
    };
    for (const PathCase& c : cases) {
        if (c.xdgConfigHome) qputenv("XDG_CONFIG_HOME", *c.xdgConfigHome);
        else qunsetenv("XDG_CONFIG_HOME");
        // A relative path such as "cfg" is ignored, or the settings would move with the folder the
        // program is started from.
        EXPECT_EQ(Defaults::standardDatabasePath(), c.expected) << c.name;
    }
    qputenv("XDG_CONFIG_HOME", savedXdg);
    qputenv("HOME", savedHome);
}

TEST_F(DefaultsStoreTest, ReadsFromOtherThreadsWhileTheMainThreadWrites) {
    Defaults store(path());
    // Registered before the readers start, so a read that comes before the first write gives 1.0,
    // which is within the accepted range.
    store.registerDefaults({{QStringLiteral("Volume"), 1.0f}});
    std::atomic<bool> done{false};
    std::atomic<int> outOfRange{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                const float volume = store.floatForKey(QStringLiteral("Volume"));
                // Every written value lies between 0 and 5, so anything outside is a damaged read.
                // The threads count such reads and the main thread checks the total at the end.
                if (volume < 0.0f || volume > 5.0f) ++outOfRange;
            }
        });
    }
    // The values climb from 0 to 100 / 20 = 5.0 in steps of 0.05.
    for (int i = 0; i <= 100; ++i) store.setObject(float(i) / 20.0f, QStringLiteral("Volume"));
    // The readers loop until this flag is set, so it has to come before the joins.
    done = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(outOfRange, 0);
    // The last value written must be the one in the file; 5.0 is exact as a float, so plain
    // equality is enough.
    EXPECT_EQ(Defaults(path()).floatForKey(QStringLiteral("Volume")), 5.0f);
}

}  // namespace
