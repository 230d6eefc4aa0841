// The controller's start-up state and shut-down, in Qt's offscreen platform.
#include "app/ui/app_controller.h"
#include "controller/ui/inspector.h"
#include "window/ui/my_window.h"
#include "controller/ui/preferences.h"
#include "controller/ui/transport.h"
#include "platform/defaults.h"
#include "window/ui/window_controller.h"
#include "subtitles/ui/caption_controller.h"
#include "platform/ui/command_table.h"
#include "platform/ui/keymap.h"
#include "playlist/playlist_model.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QTimer>
#include <functional>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Starts a whole AppController inside the test process and checks what awakeFromNib leaves behind,
// how the menus follow the playback and caption states, and what shutting down stores. The tests
// share the one Defaults store, which outlives the controllers, so SetUp clears the two window
// keys. A test that needs a stored value or a keymap file must put it in place before
// awakeFromNib, which reads them. The later tests go the whole way round: store, start, quit, then
// start again from the same store.
class AppControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests leave these keys set to true. Without the removal the inspector or the
        // playlist would open in a test that expects them closed.
        Defaults::standard().removeObjectForKey(QStringLiteral("IsShowInspector"));
        Defaults::standard().removeObjectForKey(QStringLiteral("IsShowPlaylist"));
    }
};

// Nothing is opened or triggered between the start and the checks, so a changed initial value
// shows up here first.
TEST_F(AppControllerTest, StartsWithTheInitialValues) {
    AppController controller;
    controller.awakeFromNib();

    EXPECT_FALSE(controller.isWillTerminateNotified);
    EXPECT_FALSE(controller.preferences().isPreferencesOpened());
    EXPECT_FALSE(controller.inspector().isInspectorOpened());
    EXPECT_FALSE(controller.isPlaylistOpened);
    EXPECT_EQ(controller.currentEntry().indexPlay, 0);
    EXPECT_EQ(controller.playlistMode(), 1);
    EXPECT_EQ(controller.currentEntry().reOpenAudioIdx, -100);
    EXPECT_DOUBLE_EQ(controller.currentEntry().reOpenCTimeSec, 0.0);
    EXPECT_TRUE(controller.currentEntry().reOpenSubtitleIdxs.isEmpty());
    EXPECT_TRUE(controller.currentEntry().reOpenDelayDic.isEmpty());
    EXPECT_TRUE(controller.captions().isCaptionON());
    EXPECT_TRUE(controller.isAutomaticStartPlay);
    EXPECT_TRUE(controller.isInWindow);
    EXPECT_FALSE(controller.isAutoPlayed);
    EXPECT_DOUBLE_EQ(controller.transport().currentPlayPercentage(), -100.0);
    EXPECT_EQ(controller.windowController().keptFrames.beforeCountScreen, 1);
    EXPECT_EQ(controller.windowController().keptFrames.beforeShowWindowSizeString, QStringLiteral(" "));
    EXPECT_EQ(controller.inspectorTitle, QStringLiteral("No video opened"));

    // An assertion, because the lines below use the pointer.
    ASSERT_NE(controller.showWindow, nullptr);
    EXPECT_TRUE(controller.showWindow->isVisible());
    EXPECT_TRUE(controller.showWindow->windowFlags() & Qt::FramelessWindowHint);
    // These windows and views exist from the start but stay hidden; the main window alone is
    // visible.
    EXPECT_FALSE(controller.iWindow->isVisible());
    EXPECT_FALSE(controller.listWindow->isVisible());
    EXPECT_FALSE(controller.titleBarView->isVisible());
    EXPECT_FALSE(controller.movieControlView->isVisible());
    EXPECT_TRUE(controller.menuAction(QStringLiteral("autoPlayMenuItem"))->isChecked());
    EXPECT_TRUE(controller.menuAction(QStringLiteral("sarMenuItem"))->isChecked());
}

TEST_F(AppControllerTest, EveryCommandHasAHandlerAndNoNameWasMisspelt) {
    AppController controller;
    controller.awakeFromNib();
    const CommandTable& commands = controller.commands();
    EXPECT_TRUE(commands.problems().isEmpty()) << commands.problems().join(QLatin1Char('\n')).toStdString();
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(commands.names().isEmpty());
    for (const QString& name : commands.names()) EXPECT_TRUE(commands.hasHandler(name)) << name.toStdString();
}

TEST_F(AppControllerTest, TheKeymapFileRebindsTheShortcutsAtStartUp) {
    const QString path = standardKeymapPath();
    // The folder of the keymap may not exist yet, and opening a file for writing does not create
    // it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A line gives a command name and its new keys, and "none" takes the keys away. The quit
    // command is left out on purpose, to show that its two built-in keys stay.
    file.write("enterFullScreenMenuItem = Ctrl+Shift+F\nscreenshotMenuItem = none\n");
    file.close();
    AppController controller;
    controller.awakeFromNib();
    // The file lies at the standard path, where the other tests' controllers would read it too, so
    // it goes as soon as this start has used it.
    QFile::remove(path);

    // Joins all shortcuts of an item into one text with "; " between them. The portable form does
    // not depend on the platform or the language.
    const auto keys = [&controller](const char* name) {
        return QKeySequence::listToString(controller.menuAction(QString::fromLatin1(name))->shortcuts(),
                                          QKeySequence::PortableText);
    };
    EXPECT_EQ(keys("enterFullScreenMenuItem"), QStringLiteral("Ctrl+Shift+F"));
    EXPECT_EQ(keys("screenshotMenuItem"), QString());
    EXPECT_EQ(keys("quitMenuItem"), QStringLiteral("Ctrl+Q; Q")) << "a command the keymap leaves alone keeps its keys";
}

// Which items each state of the menus enables, from the start with nothing loaded.
TEST_F(AppControllerTest, TheMenuStatesEnableTheirItems) {
    AppController controller;
    controller.awakeFromNib();
    const auto enabled = [&controller](const char* name) {
        return controller.menuAction(QString::fromLatin1(name))->isEnabled();
    };
    // These stay enabled through all the switching below and are checked at both ends of the test.
    const char* const alwaysOn[] = {"openMenuItem", "quitMenuItem", "playPauseMenuItem", "volumeUpMenuItem",
                                    "changeDecodingMenuItem", "changeTextEncodingMenuItem", "leaveFullScreenMenuItem",
                                    "showPlaylistMenuItem", "shortcutsMenuItem"};
    // These wait for a video; increaseMenuItem among them also reacts to the full screen switch.
    const char* const playItems[] = {"forwardMenuItem", "backwardMoreMenuItem", "screenshotMenuItem",
                                     "enterFullScreenMenuItem", "sarMenuItem", "s240MenuItem", "increaseMenuItem"};
    // These wait for a loaded caption and do not follow the play switch.
    const char* const captionItems[] = {"showLaterMenuItem", "positionDownMenuItem", "anotherDefaultColorMenuItem",
                                        "hideCaptionMenuItem"};
    for (const char* name : alwaysOn) EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : playItems) EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : captionItems) EXPECT_FALSE(enabled(name)) << name;
    EXPECT_FALSE(enabled("moveToTrashMenuItem")) << "nothing played yet";

    // Switched on by itself first, to show that playback does not enable the caption items as
    // well.
    controller.setEnableControlAboutPlay(true);
    for (const char* name : playItems) EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : captionItems) EXPECT_FALSE(enabled(name)) << name;
    controller.setEnableControlAboutCaption(true);
    for (const char* name : captionItems) EXPECT_TRUE(enabled(name)) << name;

    // Full screen takes away the items that change the window, while the full screen item itself
    // stays usable.
    controller.setEnableMenuItemInFullScreen(false);
    for (const char* name : {"increaseMenuItem", "decreaseMenuItem", "awesomeMenuItem", "minimizeMenuItem", "zoomMenuItem"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("enterFullScreenMenuItem"));

    // Both switches go back, and the items that belong to neither must have kept their state.
    controller.setEnableControlAboutCaption(false);
    controller.setEnableControlAboutPlay(false);
    for (const char* name : playItems) EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : captionItems) EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : alwaysOn) EXPECT_TRUE(enabled(name)) << name;
}

TEST_F(AppControllerTest, OpensTheAuxiliaryWindowsTheStoreAsksFor) {
    // Just one of the two keys is set, so the check on the playlist window shows that the keys
    // work separately.
    Defaults::standard().setObject(true, QStringLiteral("IsShowInspector"));
    AppController controller;
    controller.awakeFromNib();
    EXPECT_TRUE(controller.inspector().isInspectorOpened());
    EXPECT_TRUE(controller.iWindow->isVisible());
    EXPECT_FALSE(controller.listWindow->isVisible());
}

TEST_F(AppControllerTest, ControlBarBackdropIsCentredOnTheBottomEdge) {
    AppController controller;
    controller.awakeFromNib();
    auto panel = controller.movieControlLayer->sublayerAt(0);
    ASSERT_NE(panel, nullptr);
    // The layer gets a known size and is laid out by hand, since no window sizes it here.
    controller.movieControlLayer->frame = QRectF(0, 0, 1000, 60);
    controller.movieControlLayer->layoutSublayers();
    // The panel is 628 wide and centred: (1000 - 628) / 2 = 186. Its y of 0 is the bottom edge, as
    // y grows upwards in these layers.
    EXPECT_EQ(panel->frame, QRectF(186, 0, 628, 45));
    EXPECT_DOUBLE_EQ(panel->cornerRadius, 7.0);
    ASSERT_EQ(panel->sublayers().size(), 5u);
    // The second band's top is 14 points below the panel's top.
    EXPECT_EQ(panel->sublayerAt(1)->frame, QRectF(0, 0, 628, 31));
    // A line one point high that sits right on the top of the second band, at y 31.
    EXPECT_EQ(panel->sublayerAt(3)->frame, QRectF(0, 31, 628, 1));
    // The bottom line is inset by 8 on both sides: 628 - 2 * 8 = 612.
    EXPECT_EQ(panel->sublayerAt(4)->frame, QRectF(8, 0, 612, 1));
}

TEST_F(AppControllerTest, ShutDownRunsOnceAndKeepsTheStoredWindowState) {
    Defaults::standard().setObject(true, QStringLiteral("IsShowInspector"));
    AppController controller;
    controller.awakeFromNib();
    controller.appWillTerminate();
    // Closing the inspector after the shut-down must not store it as closed: the key was true
    // before and has to be true at the end.
    controller.iWindow->close();
    controller.appWillTerminate();
    // The counter goes up with both calls, even though the second one leaves the stored state as
    // it is.
    EXPECT_EQ(controller.terminateCount, 2);
    EXPECT_TRUE(controller.isWillTerminateNotified);
    EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsShowInspector")));
}

// Qt's own quit, with the event loop running as in the player, closes every
// window before the shut-down: whichever way the user quits, the inspector and
// the playlist that were open are stored open, and open at the next start.
TEST_F(AppControllerTest, EveryWayOfQuittingKeepsTheOpenWindowsForTheNextStart) {
    // The name of the way goes into the failure messages, as all three run through the same steps.
    const struct {
        const char* way;
        std::function<void(AppController&)> quit;
    } ways[] = {
        {"the Quit item (Q, Ctrl+Q)", [](AppController& c) { c.menuAction(QStringLiteral("quitMenuItem"))->trigger(); }},
        {"closing the main window", [](AppController& c) { c.showWindow->close(); }},
        {"a termination signal", [](AppController&) { QCoreApplication::quit(); }},
    };
    for (const auto& way : ways) {
        // Both keys are set again for every way, so that one way's result does not carry over into
        // the next.
        Defaults::standard().setObject(true, QStringLiteral("IsShowInspector"));
        Defaults::standard().setObject(true, QStringLiteral("IsShowPlaylist"));
        {
            AppController controller;
            controller.awakeFromNib();
            ASSERT_TRUE(controller.iWindow->isVisible()) << way.way;
            // Joins the shut-down to Qt's own quit signal, which comes when the event loop is
            // about to end.
            const QMetaObject::Connection shutDown = QObject::connect(
                qApp, &QCoreApplication::aboutToQuit, &controller, [&controller] { controller.appWillTerminate(); });
            // Queued so that it runs inside the event loop: a quit asked for before exec has no
            // loop to end, and exec would then go on waiting.
            QTimer::singleShot(0, &controller, [&controller, &way] { way.quit(controller); });
            QApplication::exec();
            QObject::disconnect(shutDown);
            EXPECT_FALSE(controller.iWindow->isVisible()) << way.way;  // Qt did close it
        }
        // Checked after the controller is destroyed, so that a late write from its destructor
        // would be noticed too.
        EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsShowInspector"))) << way.way;
        EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsShowPlaylist"))) << way.way;
        // A second controller on the same store plays the next start of the program.
        AppController next;
        next.awakeFromNib();
        EXPECT_TRUE(next.iWindow->isVisible()) << way.way;
        EXPECT_TRUE(next.listWindow->isVisible()) << way.way;
    }
}

}  // namespace
