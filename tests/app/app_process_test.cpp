// The player as a process: it starts on any store, and every way of quitting
// ends it cleanly.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Runs the built player as a child process with a home folder of its own, so that the user's
// settings are neither read nor changed. A test prepares that folder, calls start, which waits
// until the window should be up, then terminate, and afterwards looks at the exit code, the folder
// and the log. The time limit serves both the start and the exit.
constexpr int kStartTimeoutMs = 10000;
constexpr int kSettleMs = 1500;  // long enough for the window to be up and the event loop running

struct Player {
    QTemporaryDir home;
    QProcess process;

    QString configDir() const { return home.filePath(QStringLiteral("config/zembrix")); }

    void start() {
        // Starts from the system environment, so that libraries are still found, and redirects
        // just the folders and the display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZEMBRIX_APP_PATH), {});
        ASSERT_TRUE(process.waitForStarted(kStartTimeoutMs));
        QThread::msleep(kSettleMs);
        ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    }

    void terminate() {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(kStartTimeoutMs));
    }
};

TEST(AppProcessTest, SigtermQuitsCleanly) {
    Player player;
    player.start();
    player.terminate();
    // A process that a signal kills is reported as crashed, so a normal exit shows that SIGTERM
    // was handled.
    EXPECT_EQ(player.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.process.exitCode(), 0);
}

TEST(AppProcessTest, StartsOnDefaultsWhenTheStoreIsJunkAndKeepsTheBrokenFile) {
    Player player;
    // The folder has to exist before the start, as the junk file is put where the player looks for
    // its store.
    QDir().mkpath(player.configDir());
    QFile junk(QDir(player.configDir()).filePath(QStringLiteral("settings.sqlite3")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    QByteArray bytes(64 * 1024, '\0');
    // Each byte is drawn from 0 to 255, so the content differs from run to run.
    for (char& b : bytes) b = static_cast<char>(QRandomGenerator::global()->bounded(256));
    junk.write(bytes);
    junk.close();

    player.start();
    player.terminate();
    EXPECT_EQ(player.process.exitCode(), 0);
    // The pattern allows for a suffix after "broken".
    const QStringList kept = QDir(player.configDir()).entryList({QStringLiteral("settings.sqlite3.broken*")}, QDir::Files);
    EXPECT_EQ(kept.size(), 1);
    // One line about the store is expected: the trouble is told, but not repeated.
    const QStringList logLines = QString::fromLocal8Bit(player.process.readAllStandardError())
                                     .split(u'\n', Qt::SkipEmptyParts)
                                     .filter(QStringLiteral("settings.sqlite3"));
    EXPECT_EQ(logLines.size(), 1) << logLines.join(u'\n').toStdString();
}

}  // namespace
