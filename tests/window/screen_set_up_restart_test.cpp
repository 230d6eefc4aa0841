// The windows' places survive restarts, one set per screen set-up. The player is
// started four times against one settings store: with two screens, one, two and
// one again. Qt fixes its platform (and so the screens) when the application
// starts, so each run is a child process of this test on the offscreen platform
// with that run's screen layout; the parent only sequences the runs.
#include "child_run.h"
#include "frame_print.h"

#include "app/ui/app_controller.h"
#include "window/ui/my_window.h"
#include "platform/defaults.h"
#include "platform/notification_center.h"
#include "window/saved_frame.h"
#include "window/ui/window_controller.h"
#include "window/ui/window_frames.h"
#include "window/window_positions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The child's run; unset in the parent.
const char* const kRunVariable = "ZEMBRIX_SCREEN_RUN";

constexpr WindowRole kRoles[] = {WindowRole::Main, WindowRole::Inspector, WindowRole::Playlist};

// The main window's size before any movie or stored frame sizes it.
constexpr double kBuiltMainWidth = 960;
constexpr double kBuiltMainHeight = 540;

// ---- the child's side: one start and quit of the player ----

Frame laptop() { return visibleFrameOf(QGuiApplication::screens().value(0)); }
Frame monitor() { return visibleFrameOf(QGuiApplication::screens().value(1)); }

Frame centredIn(const Frame& outer, QSizeF size) {
    return {outer.x + (outer.width - size.width()) / 2, outer.y + (outer.height - size.height()) / 2,
            size.width(), size.height()};
}

// What the user leaves behind on two screens: a large main window centred on the
// monitor, the inspector on it, the playlist dragged past its right edge.
Frame largeMainOnMonitor() { return centredIn(monitor(), {1440, 810}); }
Frame inspectorOnMonitor() { return {monitor().x + 500, monitor().y + 300, 330, 200}; }
Frame playlistOffMonitor() { return {monitor().maxX() - 100, monitor().y + 200, 300, 400}; }
// And on one screen: the main window half past the right edge, the playlist past the left.
Frame mainHalfOffLaptop() { return {laptop().maxX() - 400, laptop().y + 100, 960, 540}; }
Frame playlistOffLaptop() { return {laptop().x - 250, laptop().y + 300, 300, 400}; }

// One run of the player as its entry point drives it: prepared, launched, quit.
class PlayerRun {
public:
    PlayerRun() {
        controller_ = std::make_unique<AppController>();
        controller_->awakeFromNib();
        NotificationCenter::defaultCenter().post(QStringLiteral("NSApplicationDidFinishLaunchingNotification"));
        QCoreApplication::processEvents();
    }
    ~PlayerRun() {
        controller_.reset();
        QCoreApplication::processEvents();
    }

    AppController& controller() { return *controller_; }
    QWidget* window(WindowRole role) {
        QWidget* windows[] = {controller_->showWindow, controller_->iWindow, controller_->listWindow};
        return windows[static_cast<int>(role)];
    }
    Frame frame(WindowRole role) { return windowFrame(window(role)); }
    // Where the user leaves a window; the window's own size rules may adjust the size.
    Frame place(WindowRole role, const Frame& frame) {
        setWindowFrame(window(role), frame);
        QCoreApplication::processEvents();
        return windowFrame(window(role));
    }
    // The inspector is stored as a 57-point strip unless its own layout keeps it taller.
    double inspectorStrip() { return std::max(kStoredInspectorHeight, double(controller_->iWindow->minimumHeight())); }
    void quit() {
        NotificationCenter::defaultCenter().post(QStringLiteral("NSApplicationWillTerminateNotification"));
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<AppController> controller_;
};

std::optional<Frame> stored(WindowRole role, int screenCount) {
    return parseSavedFrame(Defaults::standard().stringForKey(frameKey(role, screenCount)));
}

void expectNothingStoredFor(int screenCount) {
    for (WindowRole role : kRoles) {
        EXPECT_FALSE(stored(role, screenCount)) << frameKey(role, screenCount).toStdString();
    }
}

// A start without frames for this set-up: the main and playlist windows stay
// where they were built, the inspector goes to the top-right corner.
void expectFirstStartPlaces(PlayerRun& run, const Frame& screen) {
    EXPECT_EQ(run.frame(WindowRole::Main).size(), QSizeF(kBuiltMainWidth, kBuiltMainHeight));
    const Frame inspector = run.frame(WindowRole::Inspector);
    EXPECT_EQ(inspector.height, run.inspectorStrip());
    EXPECT_EQ(inspector.maxX(), screen.maxX() - kInspectorCornerInset);
    EXPECT_EQ(inspector.maxY(), screen.maxY() - kInspectorCornerInset);
}

Frame stripOf(const Frame& inspector, double strip) {
    return {inspector.x, inspector.maxY() - strip, inspector.width, strip};
}

void twoScreensFirstStart() {
    Defaults::standard().setObject(true, QStringLiteral("IsShowInspector"));
    Defaults::standard().setObject(true, QStringLiteral("IsShowPlaylist"));
    PlayerRun run;
    expectFirstStartPlaces(run, laptop());
    expectNothingStoredFor(1);
    expectNothingStoredFor(2);

    ASSERT_EQ(run.place(WindowRole::Main, largeMainOnMonitor()), largeMainOnMonitor());
    const Frame inspector = run.place(WindowRole::Inspector, inspectorOnMonitor());
    const Frame playlist = run.place(WindowRole::Playlist, playlistOffMonitor());
    run.quit();

    // 960 x 540 centred on the large frame; the inspector a strip under its top
    // edge; the playlist back on the monitor at its rescue place.
    EXPECT_EQ(stored(WindowRole::Main, 2), centredIn(largeMainOnMonitor(), {kStoredMainWidth, kStoredMainHeight}));
    EXPECT_EQ(stored(WindowRole::Inspector, 2), stripOf(inspector, run.inspectorStrip()));
    EXPECT_EQ(stored(WindowRole::Playlist, 2),
              makeFrame({monitor().x + kPlaylistRescueX, monitor().y + kPlaylistRescueY}, playlist.size()));
    expectNothingStoredFor(1);
}

void oneScreenFirstStart() {
    PlayerRun run;
    // Nothing of the two-screen places reaches the one screen.
    expectFirstStartPlaces(run, laptop());
    expectNothingStoredFor(1);

    const Frame inspector = run.frame(WindowRole::Inspector);
    run.place(WindowRole::Main, mainHalfOffLaptop());
    const Frame playlist = run.place(WindowRole::Playlist, playlistOffLaptop());
    run.quit();

    EXPECT_EQ(stored(WindowRole::Main, 1), centredIn(laptop(), {kStoredMainWidth, kStoredMainHeight}));
    EXPECT_EQ(stored(WindowRole::Inspector, 1), inspector);
    EXPECT_EQ(stored(WindowRole::Playlist, 1),
              makeFrame({laptop().x + kPlaylistRescueX, laptop().y + kPlaylistRescueY}, playlist.size()));
}

// The frames the first two-screen quit stored (checked there) come back.
void twoScreensAgain() {
    const std::optional<Frame> places[] = {stored(WindowRole::Main, 2), stored(WindowRole::Inspector, 2),
                                           stored(WindowRole::Playlist, 2)};
    for (const std::optional<Frame>& place : places) {
        ASSERT_TRUE(place);
    }
    PlayerRun run;
    for (WindowRole role : kRoles) {
        EXPECT_EQ(run.frame(role), places[static_cast<int>(role)]) << frameKey(role, 2).toStdString();
    }
    EXPECT_EQ(screenOfWindow(run.window(WindowRole::Main)), QGuiApplication::screens().value(1));
    // The run's in-memory copy starts from the restored place.
    EXPECT_EQ(parseSavedFrame(run.controller().windowController().keptFrames.beforeMainWindowSizeStringInDual),
              places[0]);
    run.quit();
    // Quitting from the restored places stores them unchanged.
    for (WindowRole role : kRoles) {
        EXPECT_EQ(stored(role, 2), places[static_cast<int>(role)]) << frameKey(role, 2).toStdString();
    }
}

void oneScreenAgain() {
    const std::optional<Frame> storedPlaylist = stored(WindowRole::Playlist, 1);
    ASSERT_TRUE(storedPlaylist);
    PlayerRun run;
    EXPECT_EQ(run.frame(WindowRole::Main), centredIn(laptop(), {kStoredMainWidth, kStoredMainHeight}));
    EXPECT_EQ(run.frame(WindowRole::Playlist),
              makeFrame({laptop().x + kPlaylistRescueX, laptop().y + kPlaylistRescueY}, storedPlaylist->size()));
    const Frame inspector = run.frame(WindowRole::Inspector);
    EXPECT_EQ(inspector, inspectorCornerFrame({inspector.width, run.inspectorStrip()}, laptop()));
    // With one screen nothing is kept in memory for the several-screen case.
    EXPECT_EQ(run.controller().windowController().keptFrames.beforeMainWindowSizeStringInDual, " ");
}

struct PlayerStart {
    const char* name;
    int screens;
    void (*body)();
};

constexpr PlayerStart kRuns[] = {
    {"two-screens-first-start", 2, twoScreensFirstStart},
    {"one-screen-first-start", 1, oneScreenFirstStart},
    {"two-screens-again", 2, twoScreensAgain},
    {"one-screen-again", 1, oneScreenAgain},
};

TEST(ScreenSetUpRun, OneStartAndQuit) {
    const QByteArray name = qgetenv(kRunVariable);
    if (name.isEmpty()) {
        GTEST_SKIP() << "a child run of WindowPlacesAcrossRestarts";
    }
    const auto run = std::find_if(std::begin(kRuns), std::end(kRuns),
                                  [&](const PlayerStart& r) { return name == r.name; });
    ASSERT_NE(run, std::end(kRuns)) << name.constData();
    ASSERT_EQ(attachedScreenCount(), run->screens) << "the offscreen platform did not take the screen layout";
    run->body();
}

// ---- the parent's side ----

QString layoutFile(int screens) {
    return qEnvironmentVariable(screens > 1 ? "ZEMBRIX_TWO_SCREEN_LAYOUT" : "ZEMBRIX_ONE_SCREEN_LAYOUT");
}

TEST(ScreenSetUps, WindowPlacesAcrossRestarts) {
    if (qEnvironmentVariableIsSet(kRunVariable)) {
        GTEST_SKIP();
    }
    QTemporaryDir home;  // the one settings store all runs share
    ASSERT_TRUE(home.isValid());
    for (const PlayerStart& run : kRuns) {
        QProcessEnvironment env = window_test::environmentWithHome(home.path());
        env.insert(QString::fromLatin1(kRunVariable), QString::fromLatin1(run.name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + layoutFile(run.screens));
        const window_test::ChildRun child =
            window_test::runTestInChild(QStringLiteral("ScreenSetUpRun.OneStartAndQuit"), env);
        ASSERT_TRUE(child.passed) << run.name << "\n" << child.output.constData();
    }
}

}  // namespace
