// The running player driven over the session bus by another program: open a
// generated movie, watch it play, pause it, seek it, quit it.
#include "platform/defaults.h"
#include "tests/test_support.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int kWaitMs = 15000;

class MprisPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("ZEMBRIX_AUDIO"), QStringLiteral("headless"));
        // A runtime folder of the test's own, so that a launch with files hands
        // them to this test's player and to no other player on the machine.
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        player.setProcessEnvironment(env);
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(QStringLiteral(ZEMBRIX_APP_PATH), launchArguments);
        ASSERT_TRUE(player.waitForStarted());
        // The player's own name: the plain one, or its instance form when
        // another player (another test) holds the plain one.
        ASSERT_TRUE(waitFor([&] {
            QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
            for (const QString& name : bus->registeredServiceNames().value()) {
                if (name.startsWith(QLatin1String("org.mpris.MediaPlayer2.zembrix")) &&
                    bus->servicePid(name).value() == static_cast<uint>(player.processId())) {
                    serviceName = name;
                    return true;
                }
            }
            return false;
        })) << "the player never appeared on the bus";
    }
    void TearDown() override {
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished();
        }
    }

    QDBusInterface mpris(const QString& interface) {
        return QDBusInterface(serviceName, QStringLiteral("/org/mpris/MediaPlayer2"),
                              interface.isEmpty() ? QStringLiteral("org.mpris.MediaPlayer2") : interface);
    }
    QVariant property(const QString& name) {
        QDBusInterface props(serviceName, QStringLiteral("/org/mpris/MediaPlayer2"),
                             QStringLiteral("org.freedesktop.DBus.Properties"));
        QDBusReply<QDBusVariant> reply = props.call(QStringLiteral("Get"), QStringLiteral("org.mpris.MediaPlayer2.Player"), name);
        return reply.isValid() ? reply.value().variant() : QVariant();
    }
    QDBusMessage callPlayer(const QString& method, const QVariantList& args = {}) {
        QDBusInterface iface = mpris(QStringLiteral("org.mpris.MediaPlayer2.Player"));
        return iface.callWithArgumentList(QDBus::Block, method, args);
    }
    static bool waitFor(const std::function<bool()>& pred) {
        QElapsedTimer t;
        t.start();
        while (!pred()) {
            if (t.elapsed() > kWaitMs) return false;
            QThread::msleep(100);
        }
        return true;
    }

    QTemporaryDir home;
    QStringList launchArguments;  // the player's own command line
    QProcess player;
    QString serviceName;
};

TEST_F(MprisPlayerTest, OpenPlayPauseSeekAndQuit) {
    const QString movie = test_support::mediaPath(QStringLiteral("mpris_movie.mp4"));
    ASSERT_TRUE(QFile::exists(movie));
    const QDBusMessage open = callPlayer(QStringLiteral("OpenUri"), {QUrl::fromLocalFile(movie).toString()});
    ASSERT_NE(open.type(), QDBusMessage::ErrorMessage) << open.errorMessage().toStdString();

    ASSERT_TRUE(waitFor([&] { return property(QStringLiteral("PlaybackStatus")).toString() == "Playing"; }));
    const qlonglong first = property(QStringLiteral("Position")).toLongLong();
    ASSERT_TRUE(waitFor([&] { return property(QStringLiteral("Position")).toLongLong() > first + 500'000; }));
    const QVariantMap metadata = qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata")));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("mpris_movie"));

    callPlayer(QStringLiteral("PlayPause"));
    ASSERT_TRUE(waitFor([&] { return property(QStringLiteral("PlaybackStatus")).toString() == "Paused"; }));

    callPlayer(QStringLiteral("SetPosition"),
               {QVariant::fromValue(qdbus_cast<QDBusObjectPath>(metadata.value(QStringLiteral("mpris:trackid")))),
                qlonglong(6'000'000)});
    EXPECT_TRUE(waitFor([&] {
        const qlonglong at = property(QStringLiteral("Position")).toLongLong();
        return at > 5'500'000 && at < 7'000'000;
    })) << property(QStringLiteral("Position")).toLongLong();

    mpris(QString()).call(QStringLiteral("Quit"));
    ASSERT_TRUE(player.waitForFinished(kWaitMs));
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0);
}

// A request the player cannot follow (a missing file, a file that is no movie)
// leaves the movie playing; a path with "." and ".." is the file it names.
TEST_F(MprisPlayerTest, OpenUriKeepsTheMovieForAMissingOrJunkFileAndCleansPaths) {
    const QString movie = test_support::mediaPath(QStringLiteral("mpris_movie.mp4"));
    const QString second = home.filePath(QStringLiteral("second.mp4"));
    ASSERT_TRUE(QFile::copy(movie, second));
    callPlayer(QStringLiteral("OpenUri"), {QUrl::fromLocalFile(movie).toString()});
    ASSERT_TRUE(waitFor([&] { return property(QStringLiteral("PlaybackStatus")).toString() == "Playing"; }));
    auto playingUrl = [&] {
        return qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata"))).value(QStringLiteral("xesam:url")).toString();
    };
    const QString first = playingUrl();

    const QString junk = home.filePath(QStringLiteral("notes.mkv"));
    ASSERT_TRUE(test_support::writeFile(junk, QByteArrayLiteral("shopping list, not a movie\n")));
    for (const QString& path : {home.filePath(QStringLiteral("gone.mp4")), junk}) {
        const QDBusMessage refused = callPlayer(QStringLiteral("OpenUri"), {QUrl::fromLocalFile(path).toString()});
        EXPECT_EQ(refused.type(), QDBusMessage::ReplyMessage) << refused.errorMessage().toStdString();
        constexpr unsigned long kSettleMs = 1500;  // well past the 0.5 s in which requests are gathered
        QThread::msleep(kSettleMs);
        EXPECT_EQ(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing")) << path.toStdString();
        EXPECT_EQ(playingUrl(), first) << path.toStdString();
    }

    callPlayer(QStringLiteral("OpenUri"), {QStringLiteral("file://") + home.path() + QStringLiteral("/sub/../second.mp4")});
    EXPECT_TRUE(waitFor([&] { return playingUrl() == QUrl::fromLocalFile(second).toString(); })) << playingUrl().toStdString();
}

// The whole chain (bus, slider, store, engine) with values no desktop sends.
TEST_F(MprisPlayerTest, HostileVolumesLeaveTheVolumeInRange) {
    auto setVolume = [&](double volume) {
        QDBusInterface props(serviceName, QStringLiteral("/org/mpris/MediaPlayer2"),
                             QStringLiteral("org.freedesktop.DBus.Properties"));
        props.call(QStringLiteral("Set"), QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Volume"),
                   QVariant::fromValue(QDBusVariant(volume)));
    };
    auto volumeIs = [&](double expected) {
        return waitFor([&] { return property(QStringLiteral("Volume")).toDouble() == expected; });
    };
    setVolume(0.5);
    ASSERT_TRUE(volumeIs(0.5));
    for (const double hostile : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()})
        setVolume(hostile);
    EXPECT_EQ(property(QStringLiteral("Volume")).toDouble(), 0.5);
    setVolume(1e308);
    EXPECT_TRUE(volumeIs(1.0)) << property(QStringLiteral("Volume")).toDouble();
    setVolume(-1e308);
    EXPECT_TRUE(volumeIs(0.0)) << property(QStringLiteral("Volume")).toDouble();
}

// The player started with a movie as its argument plays it without being
// asked again; a later launch with two files, as a file manager's open-with
// sends them, becomes one request whose first file plays (were each file a
// request of its own, the last one would play).
class LaunchedWithAMovieTest : public MprisPlayerTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(test_support::mediaPath(QStringLiteral("mpris_movie.mp4")), launched));
        launchArguments = {launched};
        MprisPlayerTest::SetUp();
    }
    QString playingUrl() {
        return qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata"))).value(QStringLiteral("xesam:url")).toString();
    }
    const QString launched = home.filePath(QStringLiteral("launched.mp4"));
};

TEST_F(LaunchedWithAMovieTest, PlaysItAndALaterTwoFileLaunchIsOneRequest) {
    ASSERT_TRUE(waitFor([&] { return property(QStringLiteral("PlaybackStatus")).toString() == "Playing"; }));
    EXPECT_EQ(playingUrl(), QUrl::fromLocalFile(launched).toString());

    QDir().mkpath(home.filePath(QStringLiteral("burst")));
    const QString first = home.filePath(QStringLiteral("burst/a_first.mp4"));
    const QString second = home.filePath(QStringLiteral("burst/b_second.mp4"));
    for (const QString& copy : {first, second})
        ASSERT_TRUE(QFile::copy(test_support::mediaPath(QStringLiteral("mpris_movie.mp4")), copy));
    QProcess handOff;
    handOff.setProcessEnvironment(player.processEnvironment());
    handOff.start(QStringLiteral(ZEMBRIX_APP_PATH), {first, second});
    ASSERT_TRUE(handOff.waitForFinished(kWaitMs));
    EXPECT_EQ(handOff.exitCode(), 0);  // it handed its files over instead of becoming a player
    ASSERT_TRUE(waitFor([&] { return playingUrl() != QUrl::fromLocalFile(launched).toString(); }));
    constexpr unsigned long kSettleMs = 1500;  // well past the 0.5 s in which requests are gathered
    QThread::msleep(kSettleMs);
    EXPECT_EQ(playingUrl(), QUrl::fromLocalFile(first).toString());
    EXPECT_EQ(player.state(), QProcess::Running);
}

// What an earlier run (or a hand edit) left as the stored volume: the player
// starts with a volume in range whatever it is.
struct StoredVolumeCase {
    const char* name;
    float stored;
    double shown;  // the MPRIS volume, 0 to 1
};

class StoredVolumeTest : public MprisPlayerTest, public ::testing::WithParamInterface<StoredVolumeCase> {
protected:
    void SetUp() override {
        {
            Defaults store(home.filePath(QStringLiteral("config/zembrix/settings.sqlite3")));
            ASSERT_TRUE(store.setObject(GetParam().stored, QStringLiteral("Volume")));
        }
        MprisPlayerTest::SetUp();
    }
};

TEST_P(StoredVolumeTest, StartsWithAVolumeInRange) {
    EXPECT_TRUE(waitFor([&] { return property(QStringLiteral("Volume")).isValid(); }));
    EXPECT_DOUBLE_EQ(property(QStringLiteral("Volume")).toDouble(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredVolumeTest,
                         ::testing::Values(StoredVolumeCase{"theOldNaNCast", -214748368.0f, 0.0},
                                           StoredVolumeCase{"huge", 1e30f, 1.0},
                                           StoredVolumeCase{"inRange", 2.5f, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
