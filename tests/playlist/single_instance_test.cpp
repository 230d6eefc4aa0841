/*
 * Checks how a second launch passes its files to a player that is already running, and when either
 * side must refuse the other. Each test listens under a name of its own and plays the other side
 * from a second thread, because the listener answers only while this thread runs its event loop.
 * The refusal tests send malformed requests, put the socket in a folder open to others, or make
 * one end trust a different user id. The last tests cover the steps around the hand-over: turning
 * launch arguments into absolute paths and posting them as notifications.
 */
#include "platform/notification_center.h"
#include "platform/single_instance.h"
#include "tests/test_support.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// The process id keeps test runs at the same time apart, and the tag keeps the tests of one run
// from meeting on the same socket.
QString uniqueName(const char* tag) {
    return QStringLiteral("zembrix-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(tag);
}

// The second launch blocks while it hands over; the running player needs its
// event loop meanwhile, so the launch runs on a thread of its own.
bool handOffFromAnotherThread(const QString& name, const QStringList& paths) {
    // Minus one means no answer yet, 0 refused and 1 handed over, so the wait below can tell a
    // refusal from a launch that is still busy.
    std::atomic<int> result{-1};
    std::thread launch([&] { result = SingleInstance(name).handOffToRunningInstance(paths) ? 1 : 0; });
    test_support::waitUntil([&] { return result.load() >= 0; }, 10000);
    // Joined even when the wait ran out, since the thread writes to a local of this function.
    launch.join();
    return result == 1;
}

TEST(SingleInstance, ASecondLaunchHandsItsPathsToTheRunningPlayer) {
    const QString name = uniqueName("handoff");
    SingleInstance running(name);
    QList<QStringList> received;
    ASSERT_TRUE(running.listen([&](const QStringList& paths) { received.append(paths); }));
    EXPECT_TRUE(handOffFromAnotherThread(name, {"/m/Show E01.mkv", "/m/./sub/../Show E02.mkv"}));
    // The launch may have its answer before the callback has run, so the arrival is waited for
    // separately.
    ASSERT_TRUE(test_support::waitUntil([&] { return !received.isEmpty(); }, 5000));
    // The second path arrives cleaned: "/m/./sub/../Show E02.mkv" has become "/m/Show E02.mkv".
    EXPECT_EQ(received.first(), QStringList({"/m/Show E01.mkv", "/m/Show E02.mkv"}));
}

TEST(SingleInstance, ALivePlayersNameIsNeverTakenOver) {
    const QString name = uniqueName("alive");
    SingleInstance first(name);
    ASSERT_TRUE(first.listen([](const QStringList&) {}));
    std::atomic<int> listened{-1};
    // Runs on its own thread so that the first instance can answer meanwhile; blocking here would
    // make a live player look dead.
    std::thread second([&] { listened = SingleInstance(name).listen() ? 1 : 0; });
    test_support::waitUntil([&] { return listened.load() >= 0; }, 10000);
    second.join();
    EXPECT_EQ(listened.load(), 0);
    // The failed attempt must also leave the first listener reachable under its name.
    EXPECT_TRUE(handOffFromAnotherThread(name, {"/m/still.mkv"}));
}

TEST(SingleInstance, TheNameFollowsTheStore) {
    EXPECT_TRUE(SingleInstance::defaultServerName().startsWith(QStringLiteral("zembrix-player-")));
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const QString before = SingleInstance::defaultServerName();
    qputenv("XDG_CONFIG_HOME", "/tmp/another-profile");
    // An EXPECT lets the test go on after a failure, so the environment is put back either way.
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
    // The first message is framed correctly, with a length of 8 and eight bytes after it, so it
    // has to be refused for its content. The second claims the largest possible length and sends
    // no body. Both sizes are given explicitly because of the zero bytes.
    for (const QByteArray& junk : {QByteArray("\x00\x00\x00\x08garbage!", 12), QByteArray("\xff\xff\xff\xff", 4)}) {
        std::thread stray([&] {
            QLocalSocket socket;
            socket.connectToServer(running.socketPath());
            if (!socket.waitForConnected(2000)) return;
            socket.write(junk);
            socket.waitForBytesWritten(2000);
            // Keeps the socket open for a while, so the listener deals with the data and not just
            // with a peer that has left.
            socket.waitForDisconnected(3000);
        });
        // The listener lives on this thread and sees the message only while events are pumped;
        // joining first would leave it waiting unread.
        test_support::pumpEvents(300);
        stray.join();
    }
    EXPECT_EQ(calls, 0);
    // Relative paths are refused too: only the launching side knows its folder.
    EXPECT_FALSE(handOffFromAnotherThread(name, {"relative.mkv"}));
    EXPECT_EQ(calls, 0);
}

// A request as a hostile local program could frame it: the length, the magic,
// the count and the strings each out of range.
QByteArray framed(const std::function<void(QDataStream&)>& body, std::optional<quint32> claimedLength = {}) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    body(out);
    QByteArray message;
    QDataStream frame(&message, QIODevice::WriteOnly);
    // The length counts the payload alone, not its own four bytes. A claimed length replaces it
    // without changing the payload, which is how the two length cases lie.
    frame << claimedLength.value_or(quint32(payload.size()));
    return message + payload;
}

TEST(SingleInstance, HostileRequestFieldsAreRefused) {
    // Has to be the number the listener expects. Otherwise each case would be refused for its
    // magic and the other fields would go untested.
    constexpr quint32 kMagic = 0x5a4d5831;
    // Each case breaks one thing in an otherwise plausible request. A length of 6 covers the four
    // bytes of the magic and only half of the count. The huge count and the long string would ask
    // for gigabytes if room were reserved before checking what has arrived. A count of 3 with one
    // path runs out of data, and the last case is a complete request with one byte too many. The
    // path with a zero byte is given its length of 10, or it would end at "/m/a".
    const struct {
        const char* name;
        QByteArray message;
    } cases[] = {
        {"lengthBeyondTheLimit", framed([](QDataStream& out) { out << kMagic << QStringList{"/m/a.mkv"}; }, 0xfffffff0u)},
        {"lengthShorterThanTheBody", framed([](QDataStream& out) { out << kMagic << QStringList{"/m/a.mkv"}; }, 6u)},
        {"wrongMagic", framed([](QDataStream& out) { out << quint32(0xdeadbeef) << QStringList{"/m/a.mkv"}; })},
        {"negativeCount", framed([](QDataStream& out) { out << kMagic << qint32(-1); })},
        {"hugeCount", framed([](QDataStream& out) { out << kMagic << qint32(0x7fffffff) << QString("/m/a.mkv"); })},
        {"countBeyondThePaths", framed([](QDataStream& out) { out << kMagic << qint32(3) << QString("/m/a.mkv"); })},
        {"stringLongerThanTheBody", framed([](QDataStream& out) { out << kMagic << qint32(1) << quint32(0x7ffffff0); })},
        {"relativePath", framed([](QDataStream& out) { out << kMagic << QStringList{"a.mkv"}; })},
        {"pathWithNul", framed([](QDataStream& out) { out << kMagic << QStringList{QString::fromLatin1("/m/a\0b.mkv", 10)}; })},
        {"trailingBytes", framed([](QDataStream& out) { out << kMagic << QStringList{"/m/a.mkv"} << quint8(1); })},
    };
    const QString name = uniqueName("hostile");
    SingleInstance running(name);
    QStringList received;
    ASSERT_TRUE(running.listen([&](const QStringList& paths) { received += paths; }));
    for (const auto& c : cases) {
        std::atomic<bool> acknowledged{false};
        std::thread stray([&] {
            QLocalSocket socket;
            socket.connectToServer(running.socketPath());
            if (!socket.waitForConnected(2000)) return;
            socket.write(c.message);
            socket.waitForBytesWritten(2000);
            // Any byte sent back counts as an acknowledgement; a timeout or a closed connection
            // leaves this false.
            acknowledged = socket.waitForReadyRead(3000) && !socket.readAll().isEmpty();
        });
        test_support::pumpEvents(300);
        stray.join();
        EXPECT_FALSE(acknowledged.load()) << c.name;
    }
    EXPECT_TRUE(received.isEmpty()) << received.join(u',').toStdString();
    // The listener still serves a well-formed request after all of them.
    EXPECT_TRUE(handOffFromAnotherThread(name, {"/m/fine.mkv"}));
    ASSERT_TRUE(test_support::waitUntil([&] { return !received.isEmpty(); }, 5000));
    // Comparing the whole list also shows that no path from a refused request turned up late.
    EXPECT_EQ(received, QStringList{"/m/fine.mkv"});
}

TEST(SingleInstance, TheSocketLivesInAFolderOfThisUsersAlone) {
    const QString path = SingleInstance(uniqueName("where")).socketPath();
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo folder(QFileInfo(path).absolutePath());
    EXPECT_EQ(folder.ownerId(), ::getuid());
    // None of the six group and other bits may be set, as entering the folder is enough to reach a
    // socket inside it.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

// Another user's listener, simulated: a socket in a folder others may enter.
TEST(SingleInstance, AListenerInAFolderThatIsNotPrivateGetsNoFiles) {
    QTemporaryDir shared;
    // A temporary folder starts out private, so reading and entering are opened to others on
    // purpose.
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
    const QString path = shared.filePath(QStringLiteral("zembrix-player"));
    QLocalServer squatter;
    ASSERT_TRUE(squatter.listen(path));
    EXPECT_FALSE(handOffFromAnotherThread(path, {"/m/private.mkv"}));
    // Not even a connection was made, so no path can have leaked. The event loop ran during the
    // attempt, so a connection would have shown up here.
    EXPECT_FALSE(squatter.hasPendingConnections());
    // Nor does this launch take the name over: it plays on its own, and says so.
    EXPECT_FALSE(SingleInstance(path).listen([](const QStringList&) {}));
}

// A peer of another user, simulated by trusting a user id that is not ours.
TEST(SingleInstance, APeerOfAnotherUserIsRefusedOnBothEnds) {
    // The optional second argument is the user id an instance accepts as its peer. Any id other
    // than our own will do, and no such user has to exist.
    const uid_t stranger = ::getuid() + 1;
    const QString name = uniqueName("stranger");
    {
        SingleInstance running(name);
        int calls = 0;
        ASSERT_TRUE(running.listen([&](const QStringList&) { ++calls; }));
        std::atomic<int> result{-1};
        // Here the launch expects the stranger but meets a listener of our own user, so it is the
        // launching end that refuses.
        std::thread launch([&] { result = SingleInstance(name, stranger).handOffToRunningInstance({"/m/a.mkv"}) ? 1 : 0; });
        test_support::waitUntil([&] { return result.load() >= 0; }, 10000);
        launch.join();
        EXPECT_EQ(result.load(), 0);
        EXPECT_EQ(calls, 0);
    }
    // The block above has ended and its listener is gone, which frees the name. Now the listener
    // expects the stranger, and an ordinary launch is turned away.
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
    // Removed before the list goes out of scope, because the handler writes to it by reference.
    NotificationCenter::defaultCenter().removeObserverToken(token);
    EXPECT_EQ(urls, QList<QUrl>({QUrl::fromLocalFile("/m/a.mkv"), QUrl::fromLocalFile("/m/b c.mkv")}));
}

TEST(SingleInstance, TheLaunchsPathsBecomeOneRequest) {
    QList<QStringList> requests;
    const int token = NotificationCenter::defaultCenter().addObserver(
        &requests, kLaunchFilePathsNotification, nullptr,
        [&](const Notification& n) { requests.append(n.userInfo.value("filePaths").toStringList()); });
    postLaunchFilePaths({"/m/a.mkv", "/m/b c.mkv"});
    // An empty list must not post anything, so the expected result holds a single request.
    postLaunchFilePaths({});
    NotificationCenter::defaultCenter().removeObserverToken(token);
    EXPECT_EQ(requests, QList<QStringList>({{"/m/a.mkv", "/m/b c.mkv"}}));
}

TEST(SingleInstance, LaunchArgumentsBecomeAbsolutePaths) {
    // The four arguments give three paths: the option is dropped, the file URL is decoded so that
    // %20 becomes a space, the dot is cleaned away, and the bare name is taken from the working
    // folder.
    EXPECT_EQ(absoluteLaunchPaths({"a.mkv", "--flag", "file:///m/b%20c.mkv", "/m/./d.mkv"}),
              QStringList({QDir::current().absoluteFilePath("a.mkv"), "/m/b c.mkv", "/m/d.mkv"}));
}

}  // namespace
