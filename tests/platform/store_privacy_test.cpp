// The store's files are the user's alone, and what keeps settings from being
// saved (a file that can only be read, one that cannot be opened, a full disk)
// is told once per kind, to the player and by the command line's exit status.
#include "app/store_problems.h"
#include "platform/defaults.h"
#include "tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class StorePrivacyTest : public ::testing::Test {
protected:
    // The zembrix folder does not exist at first, so the store has to create it. The same layout
    // lets dir_ act as XDG_CONFIG_HOME for the command line tests.
    QString path() const { return dir_.filePath(QStringLiteral("zembrix/settings.sqlite3")); }
    QTemporaryDir dir_;
};

// Keeps the permission, set-id and sticky bits and drops the file type. A failed stat gives -1,
// which cannot equal 0600, so a missing file fails the comparison.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return mode_t(-1);
    return info.st_mode & 07777;
}

TEST_F(StorePrivacyTest, TheFileAndItsCompanionsAreTheUsersAlone) {
    // The store stays open through the loop because SQLite normally deletes the -wal and -shm
    // files when the last connection closes. The write before the loop makes sure that they exist.
    Defaults store(path());
    ASSERT_TRUE(store.setObject(0.5f, QStringLiteral("Volume")));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = path() + QLatin1String(suffix);
        ASSERT_TRUE(QFile::exists(file)) << suffix;
        EXPECT_EQ(modeOf(file), mode_t(0600)) << suffix;
    }
}

TEST_F(StorePrivacyTest, FilesLeftReadableByAnEarlierRunAreMadePrivate) {
    { Defaults(path()).setObject(0.5f, QStringLiteral("Volume")); }
    // The companions may already be gone after the first store closed; chmod then fails, and its
    // result is ignored. What counts is the mode of the three files once the new store has
    // written.
    for (const char* suffix : {"", "-wal", "-shm"}) ::chmod(QFile::encodeName(path() + QLatin1String(suffix)).constData(), 0644);
    Defaults store(path());
    ASSERT_TRUE(store.setObject(0.7f, QStringLiteral("Volume")));
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(modeOf(path() + QLatin1String(suffix)), mode_t(0600)) << suffix;
}

// Collects reported problems in order, so a test can check both their kind and their number. The
// reporter holds this, so the object must stay where it is while the store may still call it.
struct Told {
    QList<StoreProblem> problems;
    std::function<void(StoreProblem)> reporter() {
        return [this](StoreProblem problem) { problems.append(problem); };
    }
};

TEST_F(StorePrivacyTest, AReadOnlyFileIsReadAndToldOnce) {
    { Defaults(path()).setObject(0.5f, QStringLiteral("Volume")); }
    Defaults store(path(), StoreAccess{.readOnly = true});
    EXPECT_EQ(store.floatForKey(QStringLiteral("Volume")), 0.5f);
    Told told;
    store.setProblemReporter(told.reporter());
    // Two refused changes of different sorts, a set and a removal, must add up to one report.
    EXPECT_FALSE(store.setObject(0.8f, QStringLiteral("Volume")));
    EXPECT_FALSE(store.removeObjectForKey(QStringLiteral("Volume")));
    EXPECT_EQ(told.problems, QList<StoreProblem>{StoreProblem::ReadOnly});
    // A second store reads the file afresh, so this shows what is on disk and not what the
    // read-only store has in memory.
    EXPECT_EQ(Defaults(path()).floatForKey(QStringLiteral("Volume")), 0.5f);
}

TEST_F(StorePrivacyTest, AFullDiskIsToldOnce) {
    { Defaults(path()).setObject(0.5f, QStringLiteral("Volume")); }
    constexpr int kPagesOfASmallStore = 4;  // room for the table and a few rows, not for a large value
    Defaults store(path(), StoreAccess{.pageLimit = kPagesOfASmallStore});
    Told told;
    store.setProblemReporter(told.reporter());
    // At SQLite's default page size of 4096 bytes, four pages hold 16 KiB, far less than this
    // value of 256 KiB. Each of the three writes below fails under a different key, yet one report
    // is expected.
    const QByteArray large(256 * 1024, 'x');
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(store.setObject(large, QStringLiteral("Big%1").arg(i)));
    EXPECT_EQ(told.problems, QList<StoreProblem>{StoreProblem::Full});
    // A write that did not fit must leave nothing behind: replacing the small Volume value still
    // succeeds under the same page limit.
    EXPECT_TRUE(store.setObject(0.6f, QStringLiteral("Volume")));
    EXPECT_EQ(Defaults(path()).floatForKey(QStringLiteral("Volume")), 0.6f);
}

TEST_F(StorePrivacyTest, AProblemMetBeforeTheReporterIsToldWhenItComes) {
    ASSERT_TRUE(QDir().mkpath(dir_.path()));
    // A plain file takes the name of the folder the store needs, so neither the folder nor the
    // database in it can be created.
    QFile blocker(dir_.filePath(QStringLiteral("zembrix")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Defaults store(path());
    EXPECT_FALSE(store.setObject(1, QStringLiteral("n")));
    Told told;
    // The failed write came before there was anyone to tell. The store must remember the problem
    // and hand it over while the reporter is being set, as no later write follows.
    store.setProblemReporter(told.reporter());
    EXPECT_EQ(told.problems, QList<StoreProblem>{StoreProblem::Unusable});
}

TEST_F(StorePrivacyTest, ThePlayerShowsEachProblemOnceAsAnAlert) {
    { Defaults(path()).setObject(0.5f, QStringLiteral("Volume")); }
    auto alerts = std::make_shared<ScriptedAlerts>();
    // The presenter is shared by the whole process, so the earlier one is kept and put back at the
    // end.
    const std::shared_ptr<AlertPresenter> previous = Alerts::install(alerts);
    {
        Defaults store(path(), StoreAccess{.readOnly = true});
        tellStoreProblemsWithAlerts(store);
        // Not inside the call that met the problem: at the next turn of the loop.
        EXPECT_TRUE(alerts->shown.empty());
        for (int i = 0; i < 3; ++i) store.setObject(0.1f * float(i), QStringLiteral("Volume"));
        test_support::waitUntil([&] { return !alerts->shown.empty(); }, 2000);
        // Runs the event loop for another 100 ms, so that a second alert from the other two failed
        // writes would have time to appear before the count is checked.
        test_support::pumpEvents(100);
        ASSERT_EQ(alerts->shown.size(), 1u);
        EXPECT_EQ(alerts->shown[0].title, QStringLiteral("Settings will not be saved"));
        EXPECT_TRUE(alerts->shown[0].text.contains(path())) << alerts->shown[0].text.toStdString();
        store.setProblemReporter({});
    }
    Alerts::install(previous);
}

// Runs the command line program with its settings folder under configHome. The -1 for a program
// that did not start or finish within 30 seconds differs from both exit codes the test expects, 0
// and 1.
int cliExitCode(const QString& configHome, const QStringList& args) {
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(ZEMBRIX_CLI_PATH), args);
    return cli.waitForFinished(30000) ? cli.exitCode() : -1;
}

TEST_F(StorePrivacyTest, TheCommandLineFailsOnAStoreItCannotOpen) {
    { Defaults(path()).setObject(0.5f, QStringLiteral("Volume")); }
    // Both commands first succeed on a usable store, so the exit code 1 further down can be put
    // down to the blocked folder.
    EXPECT_EQ(cliExitCode(dir_.path(), {QStringLiteral("records")}), 0);
    EXPECT_EQ(cliExitCode(dir_.path(), {QStringLiteral("defaults")}), 0);
    QTemporaryDir blocked;
    QFile blocker(blocked.filePath(QStringLiteral("zembrix")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(cliExitCode(blocked.path(), {QStringLiteral("records")}), 1);
    EXPECT_EQ(cliExitCode(blocked.path(), {QStringLiteral("defaults")}), 1);
}

}  // namespace
