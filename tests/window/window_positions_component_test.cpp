// Storing and restoring the three windows' frames through the window
// component, on plain windows of the test's own. The same cases run on one
// screen ("Mono" keys, under Xvfb) and on two ("Dual" keys, on the offscreen
// platform's two-screen layout).
#include "window_component_fixture.h"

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

using window_test::WindowComponentFixture;

// Places the main, inspector and playlist windows, calls a store, restore or screen-change method
// of the component, then checks the windows' frames or the text kept for them. Frame text lives in
// two places: in Defaults, under a key chosen by window role and screen count, and in the
// keptFrames copies, which matter with several screens. The helpers ask for the screen count on
// each call, so one test body serves both layouts. In a Frame y grows upwards, so maxY() is a top
// edge. visible() follows the main window, so its result can change once that window has moved.
class WindowPositions : public WindowComponentFixture {
protected:
    int screens() const { return attachedScreenCount(); }
    Frame visible() { return visibleFrameOfWindow(window_.get()); }
    QString stored(WindowRole role) const { return Defaults::standard().stringForKey(frameKey(role, screens())); }
    // Reads the key of the layout that is not attached: the one-screen key while two screens are
    // present, the two-screen key while one is. A store that wrote under the wrong count would
    // show here.
    QString otherSetUp(WindowRole role) const {
        return Defaults::standard().stringForKey(frameKey(role, screens() > 1 ? 1 : 2));
    }
    // The optional is empty when the text holds no frame. An empty optional also compares unequal
    // to any Frame, so a direct EXPECT_EQ against it fails cleanly, but a test that reads through
    // it must assert it first.
    std::optional<Frame> storedFrame(WindowRole role) const { return parseSavedFrame(stored(role)); }
    // 57 points, unless the inspector's own layout keeps it taller.
    double inspectorStripHeight() { return std::max(57, inspector_->minimumHeight()); }
    // With several screens a restore while playing prefers this run's in-memory
    // copies, which start-up filled: clearing them leaves the keys as the source.
    void forgetInMemoryCopies() {
        // Looping over pointers makes the assignment reach the fields themselves. A single space
        // is how these tests expect an unused copy or key to look.
        for (QString* copy : {&controller().keptFrames.beforeMainWindowSizeStringInDual,
                              &controller().keptFrames.beforeInspectorWindowSizeStringInDual,
                              &controller().keptFrames.beforePlaylistWindowSizeStringInDual}) {
            *copy = QStringLiteral(" ");
        }
    }
};

TEST_F(WindowPositions, FirstStartPutsOnlyTheInspectorInTheCorner) {
    QWidget* inspector = inspector_;
    const Frame mainBefore = windowFrame(window_.get());
    const Frame playlistBefore = windowFrame(playlist_);
    controller().restoreWindowPositionsAfterRunning();
    const Frame corner = windowFrame(inspector);
    EXPECT_EQ(corner.height, inspectorStripHeight());
    // On a visible frame of 0, 0, 1920 x 1080 the right edge belongs at x = 1910 and the top edge
    // at y = 1070.
    EXPECT_EQ(corner.maxX(), visible().maxX() - 10);
    EXPECT_EQ(corner.maxY(), visible().maxY() - 10);
    EXPECT_EQ(windowFrame(window_.get()), mainBefore);
    EXPECT_EQ(windowFrame(playlist_), playlistBefore);
}

TEST_F(WindowPositions, LargeCentredWindowStoredAsCentredNormalFrame) {
    const Frame screen = visible();
    // Centred across but 33 points above the bottom. On 0, 0, 1920 x 1080 this is 240, 33 with its
    // centre at 960, 438, so the 960 x 540 frame stored for it starts at 480, 168.
    const Frame large{screen.x + (screen.width - 1440) / 2, screen.y + 33, 1440, 810};
    setWindowFrame(window_.get(), large);
    controller().storeWindowPositionsBeforeQuit();
    const std::optional<Frame> main = storedFrame(WindowRole::Main);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->size(), QSizeF(960, 540));
    EXPECT_EQ(main->x + 480, large.x + 720);
    EXPECT_EQ(main->y + 270, large.y + 405);
    EXPECT_EQ(otherSetUp(WindowRole::Main), " ");  // the other screen set-up keeps its own place

    // The next start opens the main window at that frame.
    const QString savedMain = stored(WindowRole::Main);
    // Stands in for quitting and starting again. The saved text is held in a local and written
    // back after SetUp(), so the restore does not depend on the key outliving the fixture.
    // GoogleTest's own TearDown() at the end matches this second SetUp().
    TearDown();
    SetUp();
    Defaults::standard().setObject(savedMain, frameKey(WindowRole::Main, screens()));
    controller().restoreWindowPositionsAfterRunning();
    EXPECT_EQ(windowFrame(window_.get()), *main);
}

TEST_F(WindowPositions, HalfOffScreenWindowStoredCentredOnScreen) {
    // Leaves 400 of the 960 points inside the right edge. With a second screen to the right the
    // window may then belong to that one, which is why the visible frame is read again below.
    setWindowFrame(window_.get(), {visible().maxX() - 400, visible().y + 100, 960, 540});
    const Frame screen = visible();  // of the screen the window is on now
    controller().storeWindowPositionsBeforeQuit();
    const std::optional<Frame> main = storedFrame(WindowRole::Main);
    ASSERT_TRUE(main);
    // Half a point of tolerance allows for an odd amount of spare space, where the exact centre
    // falls between two whole points.
    EXPECT_NEAR(main->x, screen.x + (screen.width - 960) / 2, 0.5);
    EXPECT_NEAR(main->y, screen.y + (screen.height - 540) / 2, 0.5);
}

TEST_F(WindowPositions, OffScreenPlaylistStoredAtItsRescuePlace) {
    const Frame screen = visible();
    playlist_->show();
    // Just 50 of the 300 points stay to the right of the screen's left edge. The expected place is
    // a fixed offset from the screen's corner, with the size unchanged.
    setWindowFrame(playlist_, {screen.x - 250, screen.y + 300, 300, 400});
    controller().storeWindowPositionsBeforeQuit();
    EXPECT_EQ(storedFrame(WindowRole::Playlist), (Frame{screen.x + 100, screen.y + 130, 300, 400}));
}

TEST_F(WindowPositions, InspectorStoredAsStripKeepingTopEdge) {
    const Frame screen = visible();
    inspector_->show();
    setWindowFrame(inspector_, {screen.x + 200, screen.y + 300, 330, 200});
    const Frame inspector = windowFrame(inspector_);  // as far as its own size rules let it
    controller().storeWindowPositionsBeforeQuit();
    const double strip = inspectorStripHeight();
    // The top edge is held, so the origin moves up as the height shrinks: a window 200 points high
    // at y = 300 has its top at 500, and a 57-point strip of it starts at y = 443.
    EXPECT_EQ(storedFrame(WindowRole::Inspector),
              (Frame{inspector.x, inspector.maxY() - strip, inspector.width, strip}));
}

TEST_F(WindowPositions, InMemoryCopiesRecordOnlyWithSeveralScreens) {
    setWindowFrame(window_.get(), {visible().x + 50, visible().y + 60, 800, 450});
    controller().storeTempWindowPositionsOnDualWhenPlaying();
    if (screens() > 1) {
        EXPECT_EQ(controller().keptFrames.beforeMainWindowSizeStringInDual, savedFrameOfWindow(window_.get()));
    } else {
        EXPECT_EQ(controller().keptFrames.beforeMainWindowSizeStringInDual, " ");
    }
}

TEST_F(WindowPositions, RestoringWhilePlayingMovesToTheStoredPlaces) {
    const Frame screen = visible();
    const Frame mainPlace{screen.x + 40, screen.y + 80, 960, 540};
    Defaults::standard().setObject(savedFrameString(mainPlace), frameKey(WindowRole::Main, screens()));
    const Frame listPlace{screen.x + 600, screen.y + 200, 300, 500};
    Defaults::standard().setObject(savedFrameString(listPlace), frameKey(WindowRole::Playlist, screens()));
    setWindowFrame(window_.get(), {screen.x + 300, screen.y + 200, 800, 450});
    setWindowFrame(playlist_, {screen.x + 10, screen.y + 10, 300, 200});
    // Without this, two screens would restore from the copies and the keys written above would go
    // untested.
    forgetInMemoryCopies();
    controller().restoreTempWindowPositionsWhenPlaying();
    // Stored origin, current size; the playlist keeps its stored top edge.
    EXPECT_EQ(windowFrame(window_.get()), (Frame{mainPlace.x, mainPlace.y, 800, 450}));
    // The stored list reaches from 200 to 700 above the screen's bottom, so at its current height
    // of 200 it must start at 500.
    EXPECT_EQ(windowFrame(playlist_), (Frame{listPlace.x, listPlace.maxY() - 200, 300, 200}));
}

TEST_F(WindowPositions, RestoringWhilePlayingOnSeveralScreensPrefersTheRunsCopy) {
    if (screens() < 2) {
        GTEST_SKIP() << "the in-memory copies exist only with several screens";
    }
    const Frame screen = visible();
    // Differs from the frame recorded below, so the final position tells which source the restore
    // used.
    Defaults::standard().setObject(savedFrameString({screen.x + 40, screen.y + 80, 960, 540}),
                                   frameKey(WindowRole::Main, screens()));
    const Frame moved{screen.x + 200, screen.y + 150, 800, 450};
    setWindowFrame(window_.get(), moved);
    controller().storeTempWindowPositionsOnDualWhenPlaying();
    setWindowFrame(window_.get(), {screen.x + 300, screen.y + 200, 800, 450});
    controller().restoreTempWindowPositionsWhenPlaying();
    EXPECT_EQ(windowFrame(window_.get()), moved);
}

TEST_F(WindowPositions, ScreenCountChangeRestoresTheSetUpsPlaces) {
    const Frame stored{visible().x + 100, visible().y + 200, 800, 450};
    Defaults::standard().setObject(savedFrameString(stored), frameKey(WindowRole::Main, screens()));
    // The handler compares this count with the attached one, so a count that is one too high is
    // enough to make it restore.
    controller().keptFrames.beforeCountScreen = screens() + 1;  // as if a screen had just gone
    controller().windowChangedScreen({QStringLiteral("NSWindowDidChangeScreenNotification"), nullptr, {}});
    EXPECT_EQ(controller().keptFrames.beforeCountScreen, screens());
    // The count is updated by the time the handler returns, but the window is given time to
    // arrive, so the frame is polled. Here the stored size is applied as well as the origin.
    ASSERT_TRUE(test_support::waitUntil([&] { return windowFrame(window_.get()) == stored; },
                                        test_support::kLoadedMachineWaitMs));
}

TEST_F(WindowPositions, ScreenCountChangeWhilePlayingKeepsTheSize) {
    const Frame stored{visible().x + 100, visible().y + 200, 800, 450};
    Defaults::standard().setObject(savedFrameString(stored), frameKey(WindowRole::Main, screens()));
    setWindowFrame(window_.get(), {visible().x + 300, visible().y + 300, 640, 360});
    // Selects the playing case: the window takes the stored origin but stays 640 x 360 instead of
    // becoming 800 x 450.
    autoPlayed_ = true;
    forgetInMemoryCopies();
    controller().keptFrames.beforeCountScreen = screens() + 1;
    controller().windowChangedScreen({QStringLiteral("NSWindowDidChangeScreenNotification"), nullptr, {}});
    const Frame expected{stored.x, stored.y, 640, 360};
    ASSERT_TRUE(test_support::waitUntil([&] { return windowFrame(window_.get()) == expected; },
                                        test_support::kLoadedMachineWaitMs));
}

TEST_F(WindowPositions, UnchangedSingleScreenMovesNothing) {
    const Frame before = windowFrame(window_.get());
    // A stored place unlike the current one, so that an unwanted restore would visibly move the
    // window.
    Defaults::standard().setObject(QStringLiteral("5 5 700 400"), frameKey(WindowRole::Main, screens()));
    controller().keptFrames.beforeCountScreen = screens();
    controller().windowChangedScreen({QStringLiteral("NSWindowDidChangeScreenNotification"), nullptr, {}});
    // Lets work already queued run first, so a move posted by the handler would be seen by the
    // comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(windowFrame(window_.get()), before);
    EXPECT_EQ(controller().keptFrames.isEnableStoreTempPositions, screens() > 1);
}

}  // namespace
