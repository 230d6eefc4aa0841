// The main window driven as a user drives it: the X server's own pointer,
// buttons, wheel and keys (XTest) under a real window manager (openbox), the
// result read from the window on screen.
#include "controller_fixture.h"

#include "window/ui/my_window.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "playlist/recent_opened.h"
#include "window/ui/idle_hint_view.h"
#include "window/ui/shortcut_overlay.h"
#include "tests/test_support.h"
#include "x_input.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QImage>
#include <QStandardPaths>
#include <QScreen>
#include <QTest>
#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using window_test::ControllerFixture;
using window_test::WindowManager;
using window_test::XInput;

// Generous bounds for a busy machine: what a user sees within a moment.
constexpr int kSettleMs = 5000;
// Longer than the idle time after which the control bar goes (8 ticks of 0.4 s).
constexpr int kLongerThanIdleMs = 4500;

// The X connection and the window manager are shared by the whole suite, while each test gets its
// own controller and window from the base fixture.
class WindowBehaviour : public ControllerFixture {
protected:
    static void SetUpTestSuite() {
        input_ = new XInput();
        // Without a display manager_ stays null. SetUp checks the display first and stops there,
        // so the null pointer is not followed.
        if (input_->isOpen()) manager_ = new WindowManager(*input_);
    }
    static void TearDownTestSuite() {
        // The manager was built on a reference to the input, so it goes first.
        delete manager_;
        manager_ = nullptr;
        delete input_;
        input_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(input_->isOpen()) << "no X display";
        ASSERT_TRUE(manager_->isRunning()) << "openbox did not start";
        ControllerFixture::SetUp();
        window()->move(200, 150);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        // The window manager carries out a move in its own time. The tests compute pointer targets
        // from pos(), so the window has to have arrived before they start.
        ASSERT_TRUE(test_support::waitUntil([this] { return window()->pos() == QPoint(200, 150); }, kSettleMs));
    }
    MyWindow* window() { return controller().showWindow; }
    XInput& x() { return *input_; }
    // Turns an offset from the window's top left corner into the screen coordinates that the
    // pointer calls take.
    QPoint insideWindow(QPoint offset) { return window()->pos() + offset; }
    // Alerts answered by the test, not by a dialog.
    void startClipAlerts() {
        alerts_ = std::make_shared<ScriptedAlerts>();
        // Keeps the presenter that was installed before, so that TearDown can put it back for the
        // tests that follow.
        previousAlerts_ = Alerts::install(alerts_);
    }
    // The 40 s clip through the player's own loading, playing.
    void startClip() {
        startClipAlerts();
        controller().cleanBeforeLoading();
        controller().loadMovieFile(
            QUrl::fromLocalFile(test_support::mediaPath(QStringLiteral("window_clip_40s.mp4"))));
        // State 1 is the button's state while the clip plays. Loading runs on after the call
        // returns, so the tests that need a moving clip wait here.
        ASSERT_TRUE(test_support::waitUntil([&] { return controller().playPauseButtonState() == 1; }, kSettleMs));
    }
    void TearDown() override {
        // alerts_ is set only by startClipAlerts. Without this check a test that never replaced
        // the presenter would install a null one.
        if (alerts_) Alerts::install(previousAlerts_);
        ControllerFixture::TearDown();
    }
    // Keys reach the window that has the focus: the window manager gives it on a click.
    void focusMainWindow() {
        // A fifth of the way in from the top left corner is on the picture but clear of the hint
        // in the middle, whose buttons would take the click.
        x().moveTo(insideWindow({window()->width() / 5, window()->height() / 5}));
        x().click(1);
        ASSERT_TRUE(test_support::waitUntil([&] { return window()->isActiveWindow(); }, kSettleMs));
    }
    // For expectations that nothing happens: there is no event to wait for, so the condition has
    // to hold for the whole time.
    bool staysFor(int ms, const std::function<bool()>& holds) {
        return test_support::holdsFor(holds, ms);
    }

    std::shared_ptr<ScriptedAlerts> alerts_;
    std::shared_ptr<AlertPresenter> previousAlerts_;
    static XInput* input_;
    static WindowManager* manager_;
};

XInput* WindowBehaviour::input_ = nullptr;
WindowManager* WindowBehaviour::manager_ = nullptr;

TEST_F(WindowBehaviour, AClickOrATwitchNeverMovesTheWindow) {
    const QPoint before = window()->pos();
    x().moveTo(insideWindow({300, 200}));
    x().click(1);
    EXPECT_TRUE(staysFor(600, [&] { return window()->pos() == before; }));
    // Three pixels with the button held is still a click.
    x().dragTo(insideWindow({300, 200}), insideWindow({302, 201}), 2);
    EXPECT_TRUE(staysFor(600, [&] { return window()->pos() == before; }));
}

TEST_F(WindowBehaviour, ADragMovesTheWindowAndKeepsTheGrabOffset) {
    const QPoint before = window()->pos();
    const QPoint grab(300, 200);
    // From the window at (200, 150) the button goes down at (500, 350) and up at (650, 440), so
    // the window should end at (350, 240).
    x().dragTo(before + grab, before + grab + QPoint(150, 90), 15);
    ASSERT_TRUE(test_support::waitUntil([&] { return window()->pos() == before + QPoint(150, 90); }, kSettleMs))
        << "window at " << window()->pos().x() << "," << window()->pos().y();
    // The same spot of the window is still under the pointer, so the window travelled exactly as
    // far as the pointer did.
    EXPECT_EQ(QCursor::pos() - window()->pos(), grab);
}

TEST_F(WindowBehaviour, ADragPastTheScreenEdgeEndsWithTheWindowOnScreen) {
    const QRect visible = window()->screen()->availableGeometry();
    const QPoint grab(100, 100);
    // Grabbed 100 points inside its corner and released 2 points from the screen's far corner, the
    // window would hang mostly off the screen if it simply stayed where the pointer left it.
    x().dragTo(window()->pos() + grab, QPoint(visible.right() - 2, visible.bottom() - 2), 20);
    ASSERT_TRUE(test_support::waitUntil([&] { return visible.contains(window()->frameGeometry()); }, kSettleMs))
        << "window frame right " << window()->frameGeometry().right() << " bottom "
        << window()->frameGeometry().bottom();
    // A window that never left its starting x of 200 could also lie within the screen, so the
    // check above is not enough alone.
    EXPECT_GT(window()->pos().x(), 200);  // it did move
}

TEST_F(WindowBehaviour, DoubleClickTogglesFullScreenAndEscLeavesIt) {
    ASSERT_TRUE(loadMovie());
    // A double click does nothing while this menu item is disabled.
    enable("enterFullScreenMenuItem");
    // On the picture, clear of the empty window's hint in the middle; a pause
    // longer than a double-click first, so that two pairs never make one.
    auto doubleClickPicture = [this] {
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        // Worked out anew for each pair, because the window's position and size differ between
        // full screen and normal.
        x().moveTo(insideWindow({window()->width() / 5, window()->height() / 5}));
        x().click(1);
        x().click(1);
    };
    doubleClickPicture();
    ASSERT_TRUE(test_support::waitUntil([&] { return window()->isFullScreen(); }, kSettleMs));
    doubleClickPicture();
    ASSERT_TRUE(test_support::waitUntil([&] { return !window()->isFullScreen(); }, kSettleMs));
    // Goes in a third time so that Escape has a full screen to leave.
    doubleClickPicture();
    ASSERT_TRUE(test_support::waitUntil([&] { return window()->isFullScreen(); }, kSettleMs));
    x().key(XK_Escape);
    ASSERT_TRUE(test_support::waitUntil([&] { return !window()->isFullScreen(); }, kSettleMs));
}

TEST_F(WindowBehaviour, TheWheelTurnedUpRaisesTheVolume) {
    // A start in the middle leaves room to see a change both ways.
    controller().setVolumeSliderValue(0.5f);
    x().moveTo(insideWindow({300, 200}));
    x().click(4);  // X's wheel up
    ASSERT_TRUE(test_support::waitUntil([&] { return controller().volumeSliderValue() > 0.5f; }, kSettleMs));
    const float raised = controller().volumeSliderValue();
    // Button 5 is X's wheel down. One notch up followed by two down has to end below the starting
    // 0.5.
    x().click(5);
    x().click(5);
    ASSERT_TRUE(test_support::waitUntil([&] { return controller().volumeSliderValue() < raised; }, kSettleMs));
    EXPECT_LT(controller().volumeSliderValue(), 0.5f);
}

TEST_F(WindowBehaviour, TheControlBarStaysWhileThePointerRestsOnIt) {
    startClip();
    QWidget* bar = controller().movieControlView;
    const QPoint onBar = [&] {
        // The pointer goes near the top first, so that arriving near the bottom is a real movement
        // wherever it was before.
        x().moveTo(controller().contentView->mapToGlobal(QPoint(controller().contentView->width() / 2, 20)));
        x().moveTo(controller().contentView->mapToGlobal(
            QPoint(controller().contentView->width() / 2, controller().contentView->height() - 20)));
        // The position is read back after the moves, so the check below uses the place where the
        // pointer really is.
        return QCursor::pos();
    }();
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->isVisible(); }, kSettleMs));
    ASSERT_TRUE(bar->geometry().contains(controller().contentView->mapFromGlobal(onBar)));
    // The idle time is 8 x 0.4 = 3.2 s. A bar still visible through 4.5 s was therefore kept by
    // the pointer and not by a timer that had yet to run out.
    EXPECT_TRUE(staysFor(kLongerThanIdleMs, [&] { return bar->isVisible(); }));
    // Off the bar and still: it goes as before.
    x().moveTo(controller().contentView->mapToGlobal(controller().contentView->rect().center()));
    // The idle count may begin only with this last move, so the wait allows the idle time and the
    // settling time together, 9.5 s.
    EXPECT_TRUE(test_support::waitUntil([&] { return !bar->isVisible(); }, kLongerThanIdleMs + kSettleMs));
}

TEST_F(WindowBehaviour, ShiftWithTheArrowsSeeksThirtySeconds) {
    startClip();
    focusMainWindow();  // the click also leaves the clip playing
    // The clip lasts 40 s, so a full step of 30 s forward fits only while it is within its first
    // 10 s.
    const double before = controller().timeSliderValue();
    x().key(XK_Right, true);
    // One second of slack on the 30, as a seek need not land exactly.
    ASSERT_TRUE(test_support::waitUntil([&] { return controller().timeSliderValue() >= before + 29.0; }, kSettleMs))
        << controller().timeSliderValue();
    const double later = controller().timeSliderValue();
    x().key(XK_Left, true);
    // The clip plays on while the test waits, which eats into the distance gone back. From 31 s,
    // for example, a position of 6 s or less passes.
    ASSERT_TRUE(test_support::waitUntil([&] { return controller().timeSliderValue() <= later - 25.0; }, kSettleMs))
        << controller().timeSliderValue();
}

TEST_F(WindowBehaviour, SSavesThePictureAtItsOwnSizeIntoPictures) {
    startClip();
    focusMainWindow();
    const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // The folder may already hold pictures, so the new one is found by comparing listings before
    // and after the key.
    const QStringList before = pictures.entryList({QStringLiteral("*.png")}, QDir::Files);
    x().key(XK_s);
    QStringList added;
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            added = pictures.entryList({QStringLiteral("*.png")}, QDir::Files);
            // The listing is read afresh on each poll and the old names are taken out again.
            // Exactly one name has to remain, so two files from one key press would fail.
            for (const QString& name : before) added.removeAll(name);
            return added.size() == 1;
        },
        kSettleMs));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("window_clip_40s.mp4 — Zembrix"));
    // The name carries the movie's name and the time of the shot. The clip is shorter than a
    // minute, so hours and minutes are both 00, and the seconds are left open.
    EXPECT_TRUE(added[0].startsWith(QStringLiteral("window_clip_40s 00.00."))) << added[0].toStdString();
    const QImage shot(pictures.filePath(added[0]));
    EXPECT_EQ(shot.size(), QSize(320, 180));  // the movie's size, not the window's
    // The test picture's first colour bar: the shot is the picture, not a black frame.
    const QColor bar = shot.pixelColor(20, 120);
    // Wide bounds, since decoded video need not give back exact colours: clearly red, with little
    // green and blue even when added together.
    EXPECT_GT(bar.red(), 150);
    EXPECT_LT(bar.green() + bar.blue(), 100);
}

// An X screenshot of the main window (the picture, the widgets and what was painted over them).
void saveScreenshot(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("ZEMBRIX_BINARY_DIR") + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    const QRect frame = window->frameGeometry();
    // Window id 0 grabs from the screen itself at the frame's place, so the image shows what was
    // really visible there, the window's borders included.
    window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(dir + "/" + name);
}

TEST_F(WindowBehaviour, TheEmptyWindowHintsAndOpensARecentVideo) {
    const QUrl clip = QUrl::fromLocalFile(test_support::mediaPath(QStringLiteral("window_clip_40s.mp4")));
    // Stored before the hint is shown, because its recent video row is filled from this list.
    Defaults::standard().setObject(QStringList{clip.toLocalFile()}, kRecentOpenedKey);
    controller().showIdleHint(true);
    QWidget* hint = windowController().idleHint();
    ASSERT_TRUE(test_support::waitUntil([&] { return hint->isVisible(); }, kSettleMs));
    EXPECT_TRUE(hint->findChild<QPushButton*>(QStringLiteral("hintOpenButton"))->isVisible());
    EXPECT_EQ(hint->findChild<QLabel*>(QStringLiteral("dropHintLabel"))->text(), QStringLiteral("Drop a video here"));
    auto* recent = hint->findChild<QPushButton*>(QStringLiteral("recentVideoButton"));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text(), QStringLiteral("window_clip_40s.mp4"));
    QTest::qWait(300);  // the window painted
    saveScreenshot(window(), QStringLiteral("idle_window_hint.png"));

    // The click below loads a movie through the player's normal path, so the scripted alerts have
    // to be in place before it.
    startClipAlerts();
    x().moveTo(recent->mapToGlobal(recent->rect().center()));
    x().click(1);
    ASSERT_TRUE(test_support::waitUntil([&] { return controller().isAnyMovieLoaded(); }, kSettleMs));
    // The hint has to give way by itself once the movie is there; nothing here hides it.
    EXPECT_TRUE(test_support::waitUntil([&] { return !hint->isVisible(); }, kSettleMs));
}

TEST_F(WindowBehaviour, F1ListsTheKeysAndQuestionMarkPutsThemAway) {
    focusMainWindow();
    auto* overlay = windowController().shortcutOverlay();
    x().key(XK_F1);
    ASSERT_TRUE(test_support::waitUntil([&] { return overlay->isVisible(); }, kSettleMs));
    // A row is the action's title, a tab and its keys. An action with two shortcuts has one row
    // that lists both.
    const QStringList rows = overlay->rows();
    for (const char* row : {"Play / Pause\tSpace", "Save Screenshot\tS", "Leave Full Screen\tEsc",
                            "Quit Zembrix\tCtrl+Q, Q", "Forward 30 Seconds\tShift+Right", "Keyboard Shortcuts\tF1, ?"}) {
        // Looks for single rows instead of comparing the whole list, so further shortcuts can be
        // added without touching this test.
        EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row;
    }
    QTest::qWait(300);
    saveScreenshot(window(), QStringLiteral("shortcut_overlay.png"));
    // The second argument holds Shift, which the question mark needs on the usual keyboard layout.
    x().key(XK_question, true);
    ASSERT_TRUE(test_support::waitUntil([&] { return !overlay->isVisible(); }, kSettleMs));
}

TEST_F(WindowBehaviour, QQuits) {
    focusMainWindow();
    bool quitAsked = false;
    // Listens beside whatever else is connected to the item, so the test shows that the key
    // reaches the quit action. The window is the context object, and the connection ends with it.
    QObject::connect(controller().menuAction(QStringLiteral("quitMenuItem")), &QAction::triggered, window(),
                     [&quitAsked] { quitAsked = true; });
    x().key(XK_q);
    EXPECT_TRUE(test_support::waitUntil([&] { return quitAsked; }, kSettleMs));
}

}  // namespace
