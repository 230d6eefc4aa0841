// The desktop entry passes the desktop's own checks, claims every file type
// the player opens, and, registered for a user, launches the player with
// every file the file manager hands it.
#include "tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the desktop entry and the script that registers it by running real desktop tools as child
// processes. Two tests read the entry from the source tree: one validates it, the other builds a
// MIME database in a temporary folder and looks up each extension there. The fixture's tests run
// the registration script with the user data folder redirected into a scratch folder, so what they
// check lies there. A shell script stands in for the player and records its arguments, which shows
// what a launch really passes on.
QString sourcePath(const QString& relative) {
    return QDir(qEnvironmentVariable("ZEMBRIX_SOURCE_DIR")).filePath(relative);
}

// The exit code stays -1 unless the process ended normally, so a tool that could not start,
// crashed or ran out of time never compares equal to 0.
struct ProcessResult {
    int exitCode = -1;
    QString output;
};

ProcessResult runProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {}) {
    QProcess process;
    // Messages on standard error land in the same output, so the checks and failure texts that
    // read it see both streams.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // An empty environment means the child inherits that of the test.
    if (!environment.isEmpty()) process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

QString requireTool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

QString readText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty string, which lets a caller poll for a file
    // that does not exist yet.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// desktop-file-validate exits 0 with warnings; the entry should have none.
void expectValidEntry(const QString& path) {
    const QString validator = requireTool(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    const ProcessResult result = runProcess(validator, {path});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_FALSE(result.output.contains(QStringLiteral("error")) || result.output.contains(QStringLiteral("warning")))
        << result.output.toStdString();
}

QStringList entryMimeTypes() {
    static const QRegularExpression line(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption);
    // The list may end in a semicolon: "a/b;c/d;" gives two types, and the empty part after the
    // last semicolon is dropped.
    return line.match(readText(sourcePath("resources/zembrix.desktop"))).captured(1).split(u';', Qt::SkipEmptyParts);
}

TEST(DesktopEntry, PassesTheValidator) {
    expectValidEntry(sourcePath("resources/zembrix.desktop"));
}

// A MIME database made of the shared one and ours, as a desktop would build it.
TEST(DesktopEntry, ClaimsEveryExtensionThePlayerOpens) {
    const QString updater = requireTool(QStringLiteral("update-mime-database"));
    const QString shared = QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml");
    if (updater.isEmpty() || !QFile::exists(shared)) GTEST_SKIP() << "shared-mime-info is not installed";
    QTemporaryDir database;
    ASSERT_TRUE(QDir().mkpath(database.filePath("packages")));
    ASSERT_TRUE(QFile::copy(shared, database.filePath("packages/freedesktop.org.xml")));
    ASSERT_TRUE(QFile::copy(sourcePath("resources/zembrix-mime.xml"), database.filePath("packages/zembrix.xml")));
    // The tool reads the XML files under "packages" and writes globs2 beside that folder, so both
    // copies must be in place before it runs.
    ASSERT_EQ(runProcess(updater, {database.path()}).exitCode, 0);
    const QStringList globs = readText(database.filePath("globs2")).split(u'\n');
    const QStringList claimed = entryMimeTypes();

    const char* extensions[] = {"mov", "mp4", "m4v", "avi", "mkv", "flv", "wmv",
                                "rmvb", "m2ts", "ts", "tp", "trp", "srt", "smi"};
    for (const char* extension : extensions) {
        // A globs2 line has the form weight:type:glob, such as "50:video/mp4:*.mp4". The leading
        // colon makes the whole glob match, so a longer one such as "*.d.ts" does not count for
        // "ts".
        const QString pattern = QStringLiteral(":*.") + QString::fromLatin1(extension);
        bool found = false;
        for (const QString& glob : globs) {
            // Several types can share an extension; one that the entry claims is enough. Section
            // 1, counted from 0, is the type.
            if (glob.endsWith(pattern)) found = found || claimed.contains(glob.section(u':', 1, 1));
        }
        EXPECT_TRUE(found) << "no MIME type of the entry matches *." << extension;
    }
}

class RegisteredEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        // A player path that needs quoting: a blank and a dollar sign.
        player = scratch.filePath(QStringLiteral("my $player/zembrix"));
        arguments = scratch.filePath(QStringLiteral("arguments.txt"));
        // printf repeats its format for each argument, giving one line per file. The redirection
        // truncates the file, so each launch replaces what an earlier one recorded.
        ASSERT_TRUE(test_support::writeFile(
            player, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(arguments).toUtf8()));
        QFile::setPermissions(player, QFile::permissions(player) | QFile::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
    }

    // The parameter hides the member of the same name: these are the script's arguments, not the
    // path of the recording.
    ProcessResult registerDesktop(const QStringList& arguments) {
        return runProcess(sourcePath("scripts/register-desktop"), arguments, environment);
    }

    QString entryPath() const { return scratch.filePath(QStringLiteral("data/applications/zembrix.desktop")); }

    QTemporaryDir scratch;
    QString player;
    QString arguments;
    QProcessEnvironment environment;
};

TEST_F(RegisteredEntry, LaunchesThePlayerWithEveryFile) {
    const ProcessResult registered = registerDesktop({player});
    ASSERT_EQ(registered.exitCode, 0) << registered.output.toStdString();
    expectValidEntry(entryPath());
    EXPECT_TRUE(QFile::exists(scratch.filePath(QStringLiteral("data/icons/hicolor/48x48/apps/zembrix.png"))));
    EXPECT_TRUE(QFile::exists(scratch.filePath(QStringLiteral("data/mime/packages/zembrix.xml"))));

    const QString launcher = requireTool(QStringLiteral("gio"));
    if (launcher.isEmpty()) GTEST_SKIP() << "gio is not installed";
    const QStringList files = {scratch.filePath(QStringLiteral("Show 01.mkv")), scratch.filePath(QStringLiteral("Show 01.smi"))};
    ASSERT_EQ(runProcess(launcher, QStringList{QStringLiteral("launch"), entryPath()} + files, environment).exitCode, 0);
    // The launcher's exit does not show that the player has already written, so the recording is
    // polled until it ends in a line break.
    ASSERT_TRUE(test_support::waitUntil([&] { return readText(arguments).endsWith(u'\n'); }, 10000));
    // Both paths must come from a single launch: with one launch per file, the second would
    // overwrite the first. The blanks in the names show that each path arrives as one argument.
    EXPECT_EQ(readText(arguments), files.join(u'\n') + u'\n');
}

TEST_F(RegisteredEntry, RemoveTakesEverythingAway) {
    // Registration has to succeed first, or the files would be absent without any removal.
    ASSERT_EQ(registerDesktop({player}).exitCode, 0);
    ASSERT_EQ(registerDesktop({QStringLiteral("--remove")}).exitCode, 0);
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(QFile::exists(scratch.filePath(QStringLiteral("data/mime/packages/zembrix.xml"))));
    EXPECT_FALSE(QFile::exists(scratch.filePath(QStringLiteral("data/icons/hicolor/scalable/apps/zembrix.svg"))));
}

TEST_F(RegisteredEntry, RefusesAPlayerThatIsNotThere) {
    EXPECT_NE(registerDesktop({scratch.filePath(QStringLiteral("missing/zembrix"))}).exitCode, 0);
    // A refusal must also leave no entry behind that points to the missing player.
    EXPECT_FALSE(QFile::exists(entryPath()));
}

}  // namespace
