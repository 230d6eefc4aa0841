// Storing and restoring the three windows' frames through the controller. The
// same cases run on one screen ("Mono" keys, under Xvfb) and on two ("Dual"
// keys, on the offscreen platform's two-screen layout).
#include "controller_fixture.h"

#include "app/ui/my_window.h"
#include "platform/defaults.h"
#include "tests/test_support.h"
#include "window/saved_frame.h"
#include "window/ui/window_frames.h"
#include "window/window_positions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using window_test::ControllerFixture;

// Runs the store and restore cases against the player's real main, inspector and playlist windows.
// Start-up restore and the store before quitting are called on the controller, while the recording
// and restoring during play, the screen-change handler and the keptFrames copies belong to
// windowController(). Results are read back either as window frames or as text from Defaults,
// under a key built from window role and screen count. In a Frame y grows upwards, so y is the
// bottom edge and maxY() the top. visible() depends on where the main window is, so tests keep its
// value when they need a fixed reference.
class WindowPositionsController : public ControllerFixture {
protected:
    int screens() const { return attachedScreenCount(); }
    Frame visible() { return visibleFrameOfWindow(controller().showWindow); }
    QString stored(WindowRole role) const { return Defaults::standard().stringForKey(frameKey(role, screens())); }
    // Gives the key for the other layout, count 1 when several screens are attached and count 2
    // otherwise, so a test can check that a store left it alone.
    QString otherSetUp(WindowRole role) const {
        return Defaults::standard().stringForKey(frameKey(role, screens() > 1 ? 1 : 2));
    }
    // Yields an empty optional for text that is not a frame. Assert it before using -> or *;
    // comparing it directly with a Frame is fine, since empty never equals a value.
    std::optional<Frame> storedFrame(WindowRole role) const { return parseSavedFrame(stored(role)); }
    // 57 points, unless the inspector's own layout keeps it taller.
    double inspectorStripHeight() { return std::max(57, controller().iWindow->minimumHeight()); }
    // With several screens a restore while playing prefers this run's in-memory
    // copies, which start-up filled: clearing them leaves the keys as the source.
    void forgetInMemoryCopies() {
        // The list holds addresses because a loop over the strings would change temporary copies
        // and leave keptFrames as it was.
        for (QString* copy : {&windowController().keptFrames.beforeMainWindowSizeStringInDual,
                              &windowController().keptFrames.beforeInspectorWindowSizeStringInDual,
                              &windowController().keptFrames.beforePlaylistWindowSizeStringInDual}) {
            *copy = QStringLiteral(" ");
        }
    }
};

TEST_F(WindowPositionsController, FirstStartPutsOnlyTheInspectorInTheCorner) {
    QWidget* inspector = controller().iWindow;
    // Both frames are taken before the restore, since the test must show that these windows stay
    // put while the inspector moves.
    const Frame mainBefore = windowFrame(controller().showWindow);
    const Frame playlistBefore = windowFrame(controller().listWindow);
    controller().restoreWindowPositionsAfterRunning();
    const Frame corner = windowFrame(inspector);
    EXPECT_EQ(corner.height, inspectorStripHeight());
    // Ten points are left free at the right and top. On a visible frame of 0, 0, 1440 x 900 the
    // inspector's right edge is at 1430 and its top at 890.
    EXPECT_EQ(corner.maxX(), visible().maxX() - 10);
    EXPECT_EQ(corner.maxY(), visible().maxY() - 10);
    EXPECT_EQ(windowFrame(controller().showWindow), mainBefore);
    EXPECT_EQ(windowFrame(controller().listWindow), playlistBefore);
}

TEST_F(WindowPositionsController, LargeCentredWindowStoredAsCentredNormalFrame) {
    const Frame screen = visible();
    // On 0, 0, 1440 x 900 this fills the width from x = 0, with its centre at 720, 438. The stored
    // 960 x 540 frame shares that centre and so starts at 240, 168.
    const Frame large{screen.x + (screen.width - 1440) / 2, screen.y + 33, 1440, 810};
    setWindowFrame(controller().showWindow, large);
    controller().storeWindowPositionsBeforeQuit();
    const std::optional<Frame> main = storedFrame(WindowRole::Main);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->size(), QSizeF(960, 540));
    // Compares centres, not origins: half of 960 x 540 on the stored side, half of 1440 x 810 on
    // the placed side.
    EXPECT_EQ(main->x + 480, large.x + 720);
    EXPECT_EQ(main->y + 270, large.y + 405);
    EXPECT_EQ(otherSetUp(WindowRole::Main), " ");  // the other screen set-up keeps its own place

    // The next start opens the main window at that frame.
    const QString savedMain = stored(WindowRole::Main);
    // Simulates a restart inside one test. The order matters: the text is read before TearDown()
    // and written after SetUp(), so it is in place for the restore whatever the fixture does to
    // the keys. Anything taken from controller() earlier should be fetched again after this point.
    TearDown();
    SetUp();
    Defaults::standard().setObject(savedMain, frameKey(WindowRole::Main, screens()));
    controller().restoreWindowPositionsAfterRunning();
    EXPECT_EQ(windowFrame(controller().showWindow), *main);
}

TEST_F(WindowPositionsController, HalfOffScreenWindowStoredCentredOnScreen) {
    // Puts 560 of the 960 points past the right edge. On the two-screen layout those points lie
    // over the neighbouring screen, so the reference frame is taken after the move, not before.
    setWindowFrame(controller().showWindow, {visible().maxX() - 400, visible().y + 100, 960, 540});
    const Frame screen = visible();  // of the screen the window is on now
    controller().storeWindowPositionsBeforeQuit();
    const std::optional<Frame> main = storedFrame(WindowRole::Main);
    ASSERT_TRUE(main);
    // With a 1920 x 1080 visible frame the spare space is 960 by 540, so the window is stored 480
    // in from the left and 270 up from the bottom.
    EXPECT_NEAR(main->x, screen.x + (screen.width - 960) / 2, 0.5);
    EXPECT_NEAR(main->y, screen.y + (screen.height - 540) / 2, 0.5);
}

TEST_F(WindowPositionsController, OffScreenPlaylistStoredAtItsRescuePlace) {
    const Frame screen = visible();
    controller().listWindow->show();
    // The list hangs 250 points over the left edge, leaving 50 inside. It is expected back at 100,
    // 130 from the screen's lower left corner, still 300 x 400.
    setWindowFrame(controller().listWindow, {screen.x - 250, screen.y + 300, 300, 400});
    controller().storeWindowPositionsBeforeQuit();
    EXPECT_EQ(storedFrame(WindowRole::Playlist), (Frame{screen.x + 100, screen.y + 130, 300, 400}));
}

TEST_F(WindowPositionsController, InspectorStoredAsStripKeepingTopEdge) {
    const Frame screen = visible();
    controller().iWindow->show();
    setWindowFrame(controller().iWindow, {screen.x + 200, screen.y + 300, 330, 200});
    const Frame inspector = windowFrame(controller().iWindow);  // as far as its own size rules let it
    controller().storeWindowPositionsBeforeQuit();
    const double strip = inspectorStripHeight();
    // Width and top edge are kept and the height becomes the strip's. The expectation uses the
    // frame read back after placing, because the inspector's size rules may not have allowed the
    // requested 330 x 200.
    EXPECT_EQ(storedFrame(WindowRole::Inspector),
              (Frame{inspector.x, inspector.maxY() - strip, inspector.width, strip}));
}

TEST_F(WindowPositionsController, InMemoryCopiesRecordOnlyWithSeveralScreens) {
    setWindowFrame(controller().showWindow, {visible().x + 50, visible().y + 60, 800, 450});
    windowController().storeTempWindowPositionsOnDualWhenPlaying();
    if (screens() > 1) {
        EXPECT_EQ(windowController().keptFrames.beforeMainWindowSizeStringInDual, savedFrameOfWindow(controller().showWindow));
    } else {
        // With one screen the call must leave the copy at the single space that means nothing was
        // recorded.
        EXPECT_EQ(windowController().keptFrames.beforeMainWindowSizeStringInDual, " ");
    }
}

TEST_F(WindowPositionsController, RestoringWhilePlayingMovesToTheStoredPlaces) {
    const Frame screen = visible();
    const Frame mainPlace{screen.x + 40, screen.y + 80, 960, 540};
    Defaults::standard().setObject(savedFrameString(mainPlace), frameKey(WindowRole::Main, screens()));
    const Frame listPlace{screen.x + 600, screen.y + 200, 300, 500};
    Defaults::standard().setObject(savedFrameString(listPlace), frameKey(WindowRole::Playlist, screens()));
    setWindowFrame(controller().showWindow, {screen.x + 300, screen.y + 200, 800, 450});
    setWindowFrame(controller().listWindow, {screen.x + 10, screen.y + 10, 300, 200});
    // Needed for the two-screen run, where filled copies would win over the keys set above.
    forgetInMemoryCopies();
    windowController().restoreTempWindowPositionsWhenPlaying();
    // Stored origin, current size; the playlist keeps its stored top edge.
    EXPECT_EQ(windowFrame(controller().showWindow), (Frame{mainPlace.x, mainPlace.y, 800, 450}));
    // The main window is placed by its lower left corner but the list by its top: 200 + 500 gives
    // a top at 700, and a list 200 high then starts at 500.
    EXPECT_EQ(windowFrame(controller().listWindow), (Frame{listPlace.x, listPlace.maxY() - 200, 300, 200}));
}

TEST_F(WindowPositionsController, RestoringWhilePlayingOnSeveralScreensPrefersTheRunsCopy) {
    if (screens() < 2) {
        GTEST_SKIP() << "the in-memory copies exist only with several screens";
    }
    const Frame screen = visible();
    // The key and the copy must hold different places, or the result could not show which of them
    // was used.
    Defaults::standard().setObject(savedFrameString({screen.x + 40, screen.y + 80, 960, 540}),
                                   frameKey(WindowRole::Main, screens()));
    const Frame moved{screen.x + 200, screen.y + 150, 800, 450};
    setWindowFrame(controller().showWindow, moved);
    windowController().storeTempWindowPositionsOnDualWhenPlaying();
    // Moves the window off the recorded place, so the last check passes only if the restore really
    // moves it back.
    setWindowFrame(controller().showWindow, {screen.x + 300, screen.y + 200, 800, 450});
    windowController().restoreTempWindowPositionsWhenPlaying();
    EXPECT_EQ(windowFrame(controller().showWindow), moved);
}

TEST_F(WindowPositionsController, ScreenCountChangeRestoresTheSetUpsPlaces) {
    const Frame stored{visible().x + 100, visible().y + 200, 800, 450};
    Defaults::standard().setObject(savedFrameString(stored), frameKey(WindowRole::Main, screens()));
    // Any count other than the attached one triggers the restore. The keys are still chosen by the
    // real count, which is why the frame above is stored under screens().
    windowController().keptFrames.beforeCountScreen = screens() + 1;  // as if a screen had just gone
    windowController().windowChangedScreen({QStringLiteral("NSWindowDidChangeScreenNotification"), nullptr, {}});
    EXPECT_EQ(windowController().keptFrames.beforeCountScreen, screens());
    // Waits up to two seconds, as the window need not be in place when the handler returns. The
    // whole stored frame is expected, size included, unlike in the playing case below.
    ASSERT_TRUE(test_support::waitUntil([&] { return windowFrame(controller().showWindow) == stored; }, 2000));
}

TEST_F(WindowPositionsController, ScreenCountChangeWhilePlayingKeepsTheSize) {
    const Frame stored{visible().x + 100, visible().y + 200, 800, 450};
    Defaults::standard().setObject(savedFrameString(stored), frameKey(WindowRole::Main, screens()));
    setWindowFrame(controller().showWindow, {visible().x + 300, visible().y + 300, 640, 360});
    // Marks the movie as playing, which makes the handler keep the current 640 x 360 and take just
    // the origin from the stored 800 x 450 frame.
    controller().isAutoPlayed = true;
    forgetInMemoryCopies();
    windowController().keptFrames.beforeCountScreen = screens() + 1;
    windowController().windowChangedScreen({QStringLiteral("NSWindowDidChangeScreenNotification"), nullptr, {}});
    const Frame expected{stored.x, stored.y, 640, 360};
    ASSERT_TRUE(test_support::waitUntil([&] { return windowFrame(controller().showWindow) == expected; }, 2000));
}

TEST_F(WindowPositionsController, UnchangedSingleScreenMovesNothing) {
    const Frame before = windowFrame(controller().showWindow);
    // Gives the handler a different place it could restore, so an unchanged frame proves that it
    // chose not to.
    Defaults::standard().setObject(QStringLiteral("5 5 700 400"), frameKey(WindowRole::Main, screens()));
    windowController().keptFrames.beforeCountScreen = screens();
    windowController().windowChangedScreen({QStringLiteral("NSWindowDidChangeScreenNotification"), nullptr, {}});
    QCoreApplication::processEvents();
    EXPECT_EQ(windowFrame(controller().showWindow), before);
    // This also runs with two screens, where the flag must be on; with one screen it must be off.
    EXPECT_EQ(windowController().keptFrames.isEnableStoreTempPositions, screens() > 1);
}

}  // namespace
