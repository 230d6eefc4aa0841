// MPRIS over a real session bus, driven by a second connection as another
// program would, and the recently used files list.
#include "platform/mpris_service.h"
#include "platform/recent_files.h"
#include "tests/test_support.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// Puts an MprisService on the session bus over a fake player and talks to it from a second
// connection, so that calls, answers and signals really cross the bus. Service and test share one
// thread: the test has to keep the event loop turning while it waits, or nothing would answer.
// Times cross the bus in microseconds, while the player counts in seconds. The last test stands
// apart and checks the list of recently used files in a temporary folder.
constexpr int kReplyTimeoutMs = 5000;
// How long an OpenUri is given to reach the player after its answer; a
// refused one is waited for this long too, so it is kept short.
constexpr int kOpenTurnMs = 500;

// The bus connection below names its slot as text, which needs Q_OBJECT and the moc file included
// at the end. The slot takes the three arguments of PropertiesChanged and keeps just the map of
// changed values.
class SignalCatcher : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
public slots:
    void caught(const QString&, const QVariantMap& changed, const QStringList&) { changes << changed; }
};

// Plays the part of the player. It records the commands and keeps its state in plain fields, which
// a test can read and set directly. The functions of its port hold a pointer to it, so it must
// stay in place for as long as the service lives.
struct FakePlayer {
    QStringList calls;
    QString status = QStringLiteral("Stopped");
    double position = 0;
    double volume = 0.2;
    bool loaded = false;
    QList<QUrl> opened;
    std::function<void()> whileOpening;  // runs as an opening starts, as a modal alert would

    MprisPlayerPort port() {
        MprisPlayerPort p;
        // Makes a function that writes its own name to the list of calls, for commands that need
        // no other effect.
        auto record = [this](const char* name) { return [this, name] { calls << QString::fromLatin1(name); }; };
        p.raise = record("raise");
        p.quit = record("quit");
        p.playPause = [this] {
            calls << QStringLiteral("playPause");
            // Anything but "Playing" turns into "Playing", so the first call from "Stopped" starts
            // the playback and the second pauses it.
            status = status == QLatin1String("Playing") ? QStringLiteral("Paused") : QStringLiteral("Playing");
        };
        p.play = record("play");
        p.pause = record("pause");
        p.stop = record("stop");
        p.next = record("next");
        p.previous = record("previous");
        // Adds the offset without any limit, so a limit seen in the tests comes from the service.
        p.seekBy = [this](double s) { position += s; };
        p.setPosition = [this](double s) { position = s; };
        p.openUri = [this](const QUrl& url) {
            // Runs before the address is recorded, so a test that waits for the opened list knows
            // that this step is over.
            if (whileOpening) whileOpening();
            opened << url;
            loaded = true;
            status = QStringLiteral("Playing");
        };
        p.setVolume = [this](double v) { volume = v; };
        p.playbackStatus = [this] { return status; };
        p.positionSeconds = [this] { return position; };
        p.volume = [this] { return volume; };
        // The two answers differ, so a mix-up of next and previous would show.
        p.canGoNext = [] { return true; };
        p.canGoPrevious = [] { return false; };
        p.track = [this] {
            MprisTrack t;
            // Before the first opening there is no track, and the default values say so.
            if (!loaded) return t;
            // The id is fixed: the tests pass it for the current track and another one for a stale
            // track.
            t.trackId = QStringLiteral("/org/zembrix/Track/0");
            t.url = opened.value(0);
            t.title = QStringLiteral("Show.S01E01");
            // 60 seconds in microseconds, the end against which positions are checked.
            t.lengthUs = 60'000'000;
            return t;
        };
        return p;
    }
};

class MprisTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a session bus the test is skipped. TearDown still runs then, and resetting the
        // empty service does no harm.
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
        service = std::make_unique<MprisService>(player.port(), QStringList{QStringLiteral("video/mp4")});
        ASSERT_TRUE(service->registerOnSessionBus());
        // A named connection of its own makes the client a second party on the bus, separate from
        // the shared one.
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("mpris-test-client")));
    }
    void TearDown() override {
        // The service goes before the fake player, whose functions it holds.
        service.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("mpris-test-client"));
    }

    // Calls on the bus and keeps the event loop turning so our own service answers.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& args = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(service->serviceName(),
                                                              QString::fromLatin1(MprisService::kObjectPath),
                                                              interface, method);
        message.setArguments(args);
        // The call must not block: the service runs in this same thread and could not answer until
        // the time limit.
        QDBusPendingCall pending = client->asyncCall(message, kReplyTimeoutMs);
        test_support::waitUntil([&] { return pending.isFinished(); }, kReplyTimeoutMs);
        return pending.reply();
    }
    QVariant property(const QString& name) {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {QStringLiteral("org.mpris.MediaPlayer2.Player"), name});
        // Get wraps the value in a variant of its own, which is taken off here.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Expects an ordinary answer even where the player ignores the request, so a refusal by way of
    // a D-Bus error would fail here.
    void player_(const QString& method, const QVariantList& args = {}) {
        const QDBusMessage reply = call(QStringLiteral("org.mpris.MediaPlayer2.Player"), method, args);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    // Opening happens at the turn of the event loop after the answer.
    void openUri(const QString& uri) {
        // The count from before the call tells a new opening from older ones. A refused address
        // simply uses up the waiting time, and the caller checks what came of it.
        const qsizetype before = player.opened.size();
        player_(QStringLiteral("OpenUri"), {uri});
        test_support::waitUntil([&] { return player.opened.size() > before; }, kOpenTurnMs);
    }

    // Declared before the service and so destroyed after it.
    FakePlayer player;
    std::unique_ptr<MprisService> service;
    std::unique_ptr<QDBusConnection> client;
};

TEST_F(MprisTest, RootInterfaceNamesThePlayer) {
    const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"),
                                    {QStringLiteral("org.mpris.MediaPlayer2")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    // The map arrives as a packed D-Bus argument and has to be unpacked before it can be read.
    const QVariantMap all = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    EXPECT_EQ(all.value(QStringLiteral("Identity")).toString(), QStringLiteral("Zembrix"));
    EXPECT_EQ(all.value(QStringLiteral("DesktopEntry")).toString(), QStringLiteral("zembrix"));
    EXPECT_EQ(all.value(QStringLiteral("SupportedUriSchemes")).toStringList(), QStringList{QStringLiteral("file")});
    EXPECT_TRUE(all.value(QStringLiteral("CanRaise")).toBool());
}

TEST_F(MprisTest, OpenUriPlaysAndMetadataNamesTheFile) {
    openUri(QStringLiteral("file:///movies/Show.S01E01.mkv"));
    openUri(QStringLiteral("http://example.invalid/stream"));  // not a file: ignored
    // One opening out of two requests: the web address did not reach the player, though its call
    // was answered.
    ASSERT_EQ(player.opened.size(), 1);
    EXPECT_EQ(player.opened[0].toLocalFile(), QStringLiteral("/movies/Show.S01E01.mkv"));
    EXPECT_EQ(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    const QVariantMap metadata = qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata")));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Show.S01E01"));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 60'000'000);
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")).toString(), QStringLiteral("file:///movies/Show.S01E01.mkv"));
}

TEST_F(MprisTest, OpenUriTakesCleanAbsolutePathsOnly) {
    // Paths are tidied before they are opened: "/movies/../movies/a.mkv" becomes "/movies/a.mkv",
    // a "." and a doubled slash drop out, and "%20" becomes a space. A relative path, a path with
    // a NUL byte and text that is no file address are refused.
    const struct {
        const char* uri;
        const char* opened;  // nullptr: refused
    } cases[] = {
        {"file:///movies/../movies/a.mkv", "/movies/a.mkv"},
        {"file:///movies/./sub//b.mkv", "/movies/sub/b.mkv"},
        {"file:///movies/c%20d.mkv", "/movies/c d.mkv"},
        {"file:relative.mkv", nullptr},
        {"file:///movies/a%00.mkv", nullptr},
        {"", nullptr},
        {"not a uri at all", nullptr},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the size counts this case's openings alone.
        player.opened.clear();
        openUri(QString::fromUtf8(c.uri));
        if (!c.opened) {
            EXPECT_TRUE(player.opened.isEmpty()) << c.uri;
            continue;
        }
        ASSERT_EQ(player.opened.size(), 1) << c.uri;
        EXPECT_EQ(player.opened[0], QUrl::fromLocalFile(QString::fromUtf8(c.opened))) << c.uri;
    }
}

// An opening that waits for the user (an alert) must not hold the caller:
// the answer is on its way before the opening starts.
TEST_F(MprisTest, OpenUriIsAnsweredBeforeTheOpeningStarts) {
    QDBusMessage message = QDBusMessage::createMethodCall(service->serviceName(), QString::fromLatin1(MprisService::kObjectPath),
                                                          QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("OpenUri"));
    message.setArguments({QStringLiteral("file:///movies/a.mp4")});
    // Sent without waiting, so that the test can watch the order of the answer and the opening.
    QDBusPendingCall pending = client->asyncCall(message, kReplyTimeoutMs);
    bool answeredFirst = false;
    // Runs inside the opening and waits there for the answer. Had the service opened the file
    // first and answered afterwards, the answer could not come during this wait, and the flag
    // would stay false.
    player.whileOpening = [&] { answeredFirst = test_support::waitUntil([&] { return pending.isFinished(); }, kReplyTimeoutMs); };
    ASSERT_TRUE(test_support::waitUntil([&] { return !player.opened.isEmpty(); }, kReplyTimeoutMs));
    EXPECT_TRUE(answeredFirst);
    EXPECT_EQ(pending.reply().type(), QDBusMessage::ReplyMessage);
}

TEST_F(MprisTest, SeekAndSetPositionMoveTheCurrentTrackOnly) {
    openUri(QStringLiteral("file:///movies/a.mp4"));
    player.position = 10;
    // 5,000,000 microseconds are 5 seconds, counted from where the track is: 10 + 5 = 15.
    player_(QStringLiteral("Seek"), {qlonglong(5'000'000)});
    EXPECT_DOUBLE_EQ(player.position, 15);
    player_(QStringLiteral("SetPosition"),
            {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/zembrix/Track/0"))), qlonglong(30'000'000)});
    EXPECT_DOUBLE_EQ(player.position, 30);
    // A stale track id and a position past the end are ignored.
    player_(QStringLiteral("SetPosition"),
            {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/zembrix/Track/7"))), qlonglong(1'000'000)});
    // 90 seconds lie past the end of the 60 second track, so the position stays at 30 instead of
    // moving to the end.
    player_(QStringLiteral("SetPosition"),
            {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/zembrix/Track/0"))), qlonglong(90'000'000)});
    EXPECT_DOUBLE_EQ(player.position, 30);
    // Read back over the bus, the 30 seconds are microseconds again.
    EXPECT_EQ(property(QStringLiteral("Position")).toLongLong(), 30'000'000);
}

TEST_F(MprisTest, CommandsReachThePlayerAndVolumeIsClamped) {
    for (const char* method : {"PlayPause", "Play", "Pause", "Stop", "Next", "Previous"})
        player_(QString::fromLatin1(method));
    // The list holds the names in the order of the calls, so a command wired to the wrong function
    // would show.
    EXPECT_EQ(player.calls, (QStringList{"playPause", "play", "pause", "stop", "next", "previous"}));
    // The volume is a property, so it is written through the standard Set call, with the value
    // wrapped in a variant. 1.7 is above the range and arrives as 1.0.
    const QDBusMessage set = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                                  {QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Volume"),
                                   QVariant::fromValue(QDBusVariant(1.7))});
    ASSERT_EQ(set.type(), QDBusMessage::ReplyMessage) << set.errorMessage().toStdString();
    EXPECT_DOUBLE_EQ(player.volume, 1.0);
    EXPECT_TRUE(property(QStringLiteral("CanGoNext")).toBool());
    EXPECT_FALSE(property(QStringLiteral("CanGoPrevious")).toBool());
}

TEST_F(MprisTest, HostileVolumesAreIgnoredOrClamped) {
    // Lies inside the range and at neither end, so an ignored value (still 0.2) can be told from a
    // clamped one (0.0 or 1.0).
    constexpr double kBefore = 0.2;
    const struct {
        const char* name;
        QVariant sent;
        double expected;
    } cases[] = {
        {"nan", std::numeric_limits<double>::quiet_NaN(), kBefore},
        {"plusInfinity", std::numeric_limits<double>::infinity(), kBefore},
        {"minusInfinity", -std::numeric_limits<double>::infinity(), kBefore},
        {"huge", 1e308, 1.0},
        {"negative", -1.0, 0.0},
        {"hugeNegative", -1e308, 0.0},
        {"notANumber", QStringLiteral("loud"), kBefore},
        {"inRange", 0.5, 0.5},
    };
    for (const auto& c : cases) {
        // Put back for each case, as the case before may have changed it.
        player.volume = kBefore;
        call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
             {QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Volume"),
              QVariant::fromValue(QDBusVariant(c.sent))});
        // The type of the answer is left open; what counts is the volume the player ends up with.
        // Infinities are ignored, while huge finite values are clamped.
        EXPECT_EQ(player.volume, c.expected) << c.name;
    }
}

TEST_F(MprisTest, HostileSeeksAndPositionsStayInsideTheTrack) {
    // A seek needs a current track, whose length limits the move.
    openUri(QStringLiteral("file:///movies/a.mp4"));
    constexpr double kAt = 10;
    constexpr double kTrackSeconds = 60;  // the fake track's length
    const QVariant track = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/zembrix/Track/0")));
    // The two ends of the 64-bit range and a million seconds backwards. The smallest value has no
    // positive counterpart, so merely negating it would overflow.
    for (const qlonglong offset : {std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::min(),
                                   qlonglong(-1'000'000'000'000)}) {
        player.position = kAt;
        player_(QStringLiteral("Seek"), {offset});
        // The fake adds what it is given, so this measures the offset that the service passed on:
        // at most one track length either way.
        EXPECT_LE(std::fabs(player.position - kAt), kTrackSeconds) << offset;
        // The seek is shortened, not dropped, so the position must have moved.
        EXPECT_NE(player.position, kAt) << offset;
    }
    player.position = kAt;
    // A position outside the track is ignored, unlike a seek that is too long, so the 10 seconds
    // stay.
    for (const qlonglong position : {std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::min(),
                                     qlonglong(-1)})
        player_(QStringLiteral("SetPosition"), {track, position});
    EXPECT_EQ(player.position, kAt);
}

TEST_F(MprisTest, APositionThatIsNotFiniteIsToldAsZero) {
    // A double that is not finite or is too large has no defined conversion to an integer, so such
    // values must be caught before it. A negative position is told as zero as well, and 12.5
    // seconds come out as 12,500,000.
    const struct {
        double seconds;
        qlonglong expectedUs;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {-5.0, 0},
        {1e300, qlonglong(1e15)},  // held at about 31 years
        {12.5, 12'500'000},
    };
    for (const auto& c : cases) {
        player.position = c.seconds;
        EXPECT_EQ(property(QStringLiteral("Position")).toLongLong(), c.expectedUs) << c.seconds;
    }
}

TEST_F(MprisTest, AnnouncesChangesItDidNotCause) {
    SignalCatcher catcher;
    // Listens on the client's connection, so the signal has to travel over the bus to be caught.
    ASSERT_TRUE(client->connect(service->serviceName(), QString::fromLatin1(MprisService::kObjectPath),
                                QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("PropertiesChanged"), &catcher,
                                SLOT(caught(QString, QVariantMap, QStringList))));
    // A change made inside the player (its own button) reaches the bus.
    player.status = QStringLiteral("Paused");
    // The status went from "Stopped" to "Paused" with no call over the bus, so the service learns
    // of it when it is asked to announce.
    service->announceChanges();
    ASSERT_TRUE(test_support::waitUntil([&] { return !catcher.changes.isEmpty(); }, kReplyTimeoutMs));
    EXPECT_EQ(catcher.changes.first().value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
    // Nothing changed: nothing is announced.
    service->announceChanges();
    // There is no event to wait for when nothing should come, so the loop is given a fixed time in
    // which a wrong signal could arrive.
    test_support::pumpEvents(200);
    EXPECT_EQ(catcher.changes.size(), 1);
}

TEST(RecentFilesTest, AddsRefreshesAndLeavesForeignListsAlone) {
    QTemporaryDir dir;
    // Set before the path is asked for, so that the list is made in the temporary folder.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    const QString path = recentFilesPath();
    // Stops the test before anything is written if the path lies elsewhere, which would change the
    // user's own list.
    ASSERT_TRUE(path.startsWith(dir.path()));

    // The name holds a space, an ampersand and an apostrophe, which need different kinds of
    // escaping.
    const QUrl movie = QUrl::fromLocalFile(QStringLiteral("/movies/Tom & Jerry's.mkv"));
    ASSERT_TRUE(addToRecentFiles(movie, QStringLiteral("video/x-matroska")));
    // Adding the same file again refreshes its entry: three calls leave two bookmarks.
    ASSERT_TRUE(addToRecentFiles(movie, QStringLiteral("video/x-matroska")));
    ASSERT_TRUE(addToRecentFiles(QUrl::fromLocalFile(QStringLiteral("/movies/b.mp4")), QStringLiteral("video/mp4")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray list = file.readAll();
    file.close();
    EXPECT_EQ(list.count("<bookmark href="), 2);
    // The space is escaped for the address as "%20", and the ampersand and the apostrophe for XML.
    EXPECT_TRUE(list.contains("Tom%20&amp;%20Jerry&apos;s.mkv")) << list.constData();
    EXPECT_TRUE(list.trimmed().endsWith("</xbel>"));

    // The list now holds something that is not a bookmark list, as if another program had written
    // it.
    ASSERT_TRUE(test_support::writeFile(path, "not a bookmark list"));
    // The call has to fail and leave the content as it is, not replace it with a new list.
    EXPECT_FALSE(addToRecentFiles(movie, QStringLiteral("video/x-matroska")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a bookmark list"));
}

}  // namespace

#include "desktop_integration_test.moc"
