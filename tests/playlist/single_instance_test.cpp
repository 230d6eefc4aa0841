#include "platform/notification_center.h"
#include "platform/single_instance.h"
#include "tests/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

QString uniqueName(const char* tag) {
    return QStringLiteral("zembrix-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(tag);
}

// The second launch blocks while it hands over; the running player needs its
// event loop meanwhile, so the launch runs on a thread of its own.
bool handOffFromAnotherThread(const QString& name, const QStringList& paths) {
    std::atomic<int> result{-1};
    std::thread launch([&] { result = SingleInstance(name).handOffToRunningInstance(paths) ? 1 : 0; });
    test_support::waitUntil([&] { return result.load() >= 0; }, 10000);
    launch.join();
    return result == 1;
}

TEST(SingleInstance, ASecondLaunchHandsItsPathsToTheRunningPlayer) {
    const QString name = uniqueName("handoff");
    SingleInstance running(name);
    QList<QStringList> received;
    ASSERT_TRUE(running.listen([&](const QStringList& paths) { received.append(paths); }));
    EXPECT_TRUE(handOffFromAnotherThread(name, {"/m/Show E01.mkv", "/m/./sub/../Show E02.mkv"}));
    ASSERT_TRUE(test_support::waitUntil([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received.first(), QStringList({"/m/Show E01.mkv", "/m/Show E02.mkv"}));
}

TEST(SingleInstance, ALivePlayersNameIsNeverTakenOver) {
    const QString name = uniqueName("alive");
    SingleInstance first(name);
    ASSERT_TRUE(first.listen([](const QStringList&) {}));
    std::atomic<int> listened{-1};
    std::thread second([&] { listened = SingleInstance(name).listen() ? 1 : 0; });
    test_support::waitUntil([&] { return listened.load() >= 0; }, 10000);
    second.join();
    EXPECT_EQ(listened.load(), 0);
    EXPECT_TRUE(handOffFromAnotherThread(name, {"/m/still.mkv"}));
}

TEST(SingleInstance, TheNameFollowsTheStore) {
    EXPECT_TRUE(SingleInstance::defaultServerName().startsWith(QStringLiteral("zembrix-player-")));
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const QString before = SingleInstance::defaultServerName();
    qputenv("XDG_CONFIG_HOME", "/tmp/another-profile");
    EXPECT_NE(SingleInstance::defaultServerName(), before);
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST(SingleInstance, WithNoPlayerRunningTheLaunchKeepsItsPaths) {
    EXPECT_FALSE(SingleInstance(uniqueName("nobody")).handOffToRunningInstance({"/m/a.mkv"}, 500));
}

TEST(SingleInstance, StrayDataIsRefused) {
    const QString name = uniqueName("stray");
    SingleInstance running(name);
    int calls = 0;
    ASSERT_TRUE(running.listen([&](const QStringList&) { ++calls; }));
    for (const QByteArray& junk : {QByteArray("\x00\x00\x00\x08garbage!", 12), QByteArray("\xff\xff\xff\xff", 4)}) {
        std::thread stray([&] {
            QLocalSocket socket;
            socket.connectToServer(running.socketPath());
            if (!socket.waitForConnected(2000)) return;
            socket.write(junk);
            socket.waitForBytesWritten(2000);
            socket.waitForDisconnected(3000);
        });
        test_support::waitUntil([] { return false; }, 300);
        stray.join();
    }
    EXPECT_EQ(calls, 0);
    // Relative paths are refused too: only the launching side knows its folder.
    EXPECT_FALSE(handOffFromAnotherThread(name, {"relative.mkv"}));
    EXPECT_EQ(calls, 0);
}

TEST(SingleInstance, TheSocketLivesInAFolderOfThisUsersAlone) {
    const QString path = SingleInstance(uniqueName("where")).socketPath();
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo folder(QFileInfo(path).absolutePath());
    EXPECT_EQ(folder.ownerId(), ::getuid());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

// Another user's listener, simulated: a socket in a folder others may enter.
TEST(SingleInstance, AListenerInAFolderThatIsNotPrivateGetsNoFiles) {
    QTemporaryDir shared;
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
    const QString path = shared.filePath(QStringLiteral("zembrix-player"));
    QLocalServer squatter;
    ASSERT_TRUE(squatter.listen(path));
    EXPECT_FALSE(handOffFromAnotherThread(path, {"/m/private.mkv"}));
    EXPECT_FALSE(squatter.hasPendingConnections());
    // Nor does this launch take the name over: it plays on its own, and says so.
    EXPECT_FALSE(SingleInstance(path).listen([](const QStringList&) {}));
}

// A peer of another user, simulated by trusting a user id that is not ours.
TEST(SingleInstance, APeerOfAnotherUserIsRefusedOnBothEnds) {
    const uid_t stranger = ::getuid() + 1;
    const QString name = uniqueName("stranger");
    {
        SingleInstance running(name);
        int calls = 0;
        ASSERT_TRUE(running.listen([&](const QStringList&) { ++calls; }));
        std::atomic<int> result{-1};
        std::thread launch([&] { result = SingleInstance(name, stranger).handOffToRunningInstance({"/m/a.mkv"}) ? 1 : 0; });
        test_support::waitUntil([&] { return result.load() >= 0; }, 10000);
        launch.join();
        EXPECT_EQ(result.load(), 0);
        EXPECT_EQ(calls, 0);
    }
    SingleInstance running(name, stranger);
    int calls = 0;
    ASSERT_TRUE(running.listen([&](const QStringList&) { ++calls; }));
    EXPECT_FALSE(handOffFromAnotherThread(name, {"/m/b.mkv"}));
    EXPECT_EQ(calls, 0);
}

TEST(SingleInstance, EachPathBecomesOneDesktopRequest) {
    QList<QUrl> urls;
    const int token = NotificationCenter::defaultCenter().addObserver(
        &urls, kDesktopDraggedFileURLNotification, nullptr,
        [&](const Notification& n) { urls.append(n.userInfo.value("fileURL").toUrl()); });
    postDesktopDraggedFileURLs({"/m/a.mkv", "/m/b c.mkv"});
    NotificationCenter::defaultCenter().removeObserverToken(token);
    EXPECT_EQ(urls, QList<QUrl>({QUrl::fromLocalFile("/m/a.mkv"), QUrl::fromLocalFile("/m/b c.mkv")}));
}

TEST(SingleInstance, LaunchArgumentsBecomeAbsolutePaths) {
    EXPECT_EQ(absoluteLaunchPaths({"a.mkv", "--flag", "file:///m/b%20c.mkv", "/m/./d.mkv"}),
              QStringList({QDir::current().absoluteFilePath("a.mkv"), "/m/b c.mkv", "/m/d.mkv"}));
}

}  // namespace
