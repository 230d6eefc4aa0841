// Screens attached and detached while the player runs. The test starts an X
// server of its own (the shared test display must keep its one screen) and runs
// the player against it in a child process; there the one screen is split into
// two monitors side by side and joined again.
#include "child_run.h"
#include "frame_print.h"
#include "x_monitors.h"

#include "app/ui/app_controller.h"
#include "window/ui/my_window.h"
#include "platform/defaults.h"
#include "platform/notification_center.h"
#include "tests/test_support.h"
#include "window/saved_frame.h"
#include "window/ui/window_controller.h"
#include "window/ui/window_frames.h"
#include "window/window_positions.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char* const kChildVariable = "ZEMBRIX_SCREEN_ATTACH_CHILD";
constexpr int kServerWidth = 1920;  // the private X server's one screen
constexpr int kServerHeight = 1080;
constexpr int kServerStartMs = 10000;
constexpr int kSettleMs = 5000;  // for Qt to report a monitor change and the windows to follow

// ---- the child's side ----

// Frames in desktop coordinates (bottom-left origin, the primary screen 1080 high
// in both set-ups). The left half spans x 0 to 960, the right half 960 to 1920.
const Frame kMonoMain{100, 100, 800, 450};
const Frame kMonoPlaylist{1500, 300, 300, 400};
const Frame kDualMain{1000, 300, 900, 500};  // on the right half
const Frame kDualPlaylist{50, 500, 300, 400};
// Where the user drags the main window on two screens while a movie plays.
const Frame kMovedMain{30, 200, 900, 500};  // on the left half

void storePlaces() {
    Defaults& defaults = Defaults::standard();
    defaults.setObject(savedFrameString(kMonoMain), frameKey(WindowRole::Main, 1));
    defaults.setObject(savedFrameString(kMonoPlaylist), frameKey(WindowRole::Playlist, 1));
    defaults.setObject(savedFrameString(kDualMain), frameKey(WindowRole::Main, 2));
    defaults.setObject(savedFrameString(kDualPlaylist), frameKey(WindowRole::Playlist, 2));
    defaults.setObject(true, QStringLiteral("IsShowPlaylist"));
}

bool windowsAt(AppController& controller, const Frame& main, const Frame& playlist) {
    return windowFrame(controller.showWindow) == main && windowFrame(controller.listWindow) == playlist;
}

void expectWindowsReach(AppController& controller, const Frame& main, const Frame& playlist) {
    EXPECT_TRUE(test_support::waitUntil([&] { return windowsAt(controller, main, playlist); }, kSettleMs))
        << "main " << savedFrameOfWindow(controller.showWindow).toStdString() << ", playlist "
        << savedFrameOfWindow(controller.listWindow).toStdString() << "; screens " << attachedScreenCount();
}

TEST(ScreenAttachRun, WindowsFollowTheScreens) {
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        GTEST_SKIP() << "a child run of ScreenAttach.WindowsFollowTheScreens";
    }
    window_test::XMonitors monitors;
    ASSERT_TRUE(monitors.isOpen());
    ASSERT_EQ(attachedScreenCount(), 1);
    storePlaces();
    AppController controller;
    controller.awakeFromNib();
    NotificationCenter::defaultCenter().post(QStringLiteral("NSApplicationDidFinishLaunchingNotification"));
    expectWindowsReach(controller, kMonoMain, kMonoPlaylist);

    // A second screen, nothing playing: the two-screen places.
    monitors.split(kServerWidth, kServerHeight);
    expectWindowsReach(controller, kDualMain, kDualPlaylist);
    ASSERT_EQ(attachedScreenCount(), 2);

    // A movie plays; the main window is dragged to the other screen, and the move is recorded.
    controller.isAutoPlayed = true;
    setWindowFrame(controller.showWindow, kMovedMain);
    const QString& kept = controller.windowController().keptFrames.beforeMainWindowSizeStringInDual;
    EXPECT_TRUE(test_support::waitUntil([&] { return parseSavedFrame(kept) == kMovedMain; }, kSettleMs))
        << kept.toStdString();

    // Detached while playing: the one-screen origins, the current sizes.
    monitors.join();
    expectWindowsReach(controller, makeFrame(kMonoMain.origin(), kMovedMain.size()), kMonoPlaylist);
    ASSERT_EQ(attachedScreenCount(), 1);

    // Attached again: the places last recorded on two screens, not the stored ones.
    monitors.split(kServerWidth, kServerHeight);
    expectWindowsReach(controller, kMovedMain, kDualPlaylist);
    monitors.join();
}

// ---- the parent's side ----

// An X server of this test's own, on a display number it chooses itself.
class PrivateXServer {
public:
    bool start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return false;
        // The server is no part of what is tested: a sanitizer run's preload
        // (the sanitizer's runtime, Mesa's driver) stays with the player.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LD_PRELOAD"));
        server_.setProcessEnvironment(environment);
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kServerWidth).arg(kServerHeight),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // The server writes its display number once it accepts clients.
        while (!server_.canReadLine() && server_.waitForReadyRead(kServerStartMs)) {
        }
        display_ = QString::fromLatin1(server_.readLine().trimmed());
        return !display_.isEmpty();
    }
    ~PrivateXServer() {
        server_.terminate();
        if (!server_.waitForFinished(kServerStartMs)) server_.kill();
    }
    QString display() const { return QStringLiteral(":") + display_; }

private:
    QProcess server_;
    QString display_;
};

TEST(ScreenAttach, WindowsFollowTheScreens) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        GTEST_SKIP();
    }
    PrivateXServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = window_test::environmentWithHome(home.path());
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const window_test::ChildRun child =
        window_test::runTestInChild(QStringLiteral("ScreenAttachRun.WindowsFollowTheScreens"), env);
    EXPECT_TRUE(child.passed) << child.output.constData();
}

}  // namespace
