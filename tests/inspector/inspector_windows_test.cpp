// The inspector and the preferences window through the controller, on
// generated movies played in FF mode: the format lines, the sound list with
// the stored track restored or falling back, the window toggles with their
// stored state, and the preferences' controls. Needs X (the main window
// holds the OpenGL picture).
#include "app/ui/app_controller.h"
#include "controller/ui/inspector.h"
#include "window/ui/my_window.h"
#include "controller/ui/preferences.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
#include "tests/native/scoped_scheduler.h"
#include "tests/native/window_screenshot.h"
#include "tests/test_support.h"
#include "window/ui/overlays.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs a complete AppController with scripted alerts. Settings live in the process-wide Defaults,
// so SetUp writes the values the tests start from instead of relying on what an earlier test left.
class InspectorWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults& defaults = Defaults::standard();
        // 1 is FF mode and 0 the native decoder. The native-mode test changes it, and TearDown
        // puts 1 back.
        defaults.setObject(1, QStringLiteral("DecodingPopUpItem"));
        defaults.setObject(false, QStringLiteral("IsShowInspector"));
        defaults.setObject(false, QStringLiteral("IsShowPlaylist"));
        defaults.setObject(true, QStringLiteral("IsShowMessage"));
        // install hands back the presenter that was in force, which TearDown needs to restore it.
        previous_ = Alerts::install(alerts_);
        // In place before awakeFromNib, so work scheduled during the set-up can already use it.
        c_.scheduler = std::make_shared<ScopedScheduler>();
        c_.awakeFromNib();
        c_.installNativeInspectorPreferences();  // once: a second call makes nothing twice
    }
    void TearDown() override {
        c_.cleanBeforeLoading();
        // Work the clean-up posted for the next turn runs while its controller exists.
        test_support::pumpEvents(100);
        // Restored after the pumping, so an alert raised during the clean-up still goes to the
        // scripted presenter.
        Alerts::install(previous_);
        Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
    }
    // An FF load as the loading steps run it, the inspector's parts included.
    void load(const QString& name) {
        const QUrl url = QUrl::fromLocalFile(test_support::mediaPath(name));
        // The previous movie and the inspector's old list go first; the new movie is opened only
        // then.
        c_.cleanBeforeLoading();
        c_.inspector().clearInspectorBeforeLoading();
        c_.loadMovieFile(url);
        // A failed ASSERT returns from load alone, not from the test. Callers therefore wrap the
        // call in ASSERT_NO_FATAL_FAILURE, or they would go on without a movie.
        ASSERT_TRUE(c_.myGLLayer->isAlsoHaveMovie()) << name.toStdString();
        // These two steps describe the movie that is now open, so they have to follow the load.
        c_.inspector().fillInspectorForLoadedMovie(url);
        c_.inspector().displaySoundTracksForFF();
    }
    QStringList rowTexts() const {
        QStringList texts;
        // There is no button group before a load or with fewer than two sound tracks; the list is
        // then empty.
        if (!c_.inspector().soundButtons()) return texts;
        for (QAbstractButton* button : c_.inspector().soundButtons()->buttons()) texts.append(button->text());
        return texts;
    }

    std::shared_ptr<ScriptedAlerts> alerts_ = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous_;
    // Constructed before SetUp runs, so the defaults written there are in force for awakeFromNib
    // and later steps, but not for the constructor.
    AppController c_;
};

TEST_F(InspectorWindowsTest, ThreeTracksGrowTheContentAndNameTheirLanguages) {
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("inspector_three_audio.mkv")));
    EXPECT_EQ(c_.inspector().fileNameLabel()->text(), QStringLiteral("inspector_three_audio"));
    EXPECT_EQ(c_.inspector().fpsLabel()->text(), QStringLiteral("25.000"));
    EXPECT_TRUE(c_.inspector().bitrateLabel()->text().endsWith(QStringLiteral(" Mbps")));
    EXPECT_EQ(c_.inspector().videoLabel()->text(), QStringLiteral("H264, 320 x 240, YUV420P"));
    // Three rows: 147 + 2 * 16 = 179.
    EXPECT_EQ(c_.inspector().inspectorContentHeight(), 179);
    const QStringList rows = rowTexts();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("48.0 kHz, German"))) << rows[0].toStdString();
    // The sample rate tells the two German tracks apart, so a swapped order would show.
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("44.1 kHz, German"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral("48.0 kHz"))) << rows[2].toStdString();  // "und" names nothing
    EXPECT_EQ(c_.inspector().soundButtons()->checkedId(), 0);
    EXPECT_EQ(c_.currentEntry().reOpenAudioIdx, 0);  // none was stored: the first row is

    // The two steps that begin load, here without a new movie after them, so the emptied inspector
    // can be looked at.
    c_.cleanBeforeLoading();
    c_.inspector().clearInspectorBeforeLoading();
    EXPECT_EQ(c_.inspector().fpsLabel()->text(), QStringLiteral("---"));
    EXPECT_EQ(c_.inspector().soundMatrix(), nullptr);
    EXPECT_TRUE(c_.inspector().soundTracks().isEmpty());
}

TEST_F(InspectorWindowsTest, AStoredTrackIsSelectedAndTheChoiceStored) {
    int codecErrors = 0;
    // Counts codec errors the engine reports while tracks are restored and switched; the test
    // expects none. The observer is registered under this, which is how it is removed at the end.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("MYOpenGLLayerAudioCodecError"), nullptr,
                                                    [&codecErrors](const Notification&) { ++codecErrors; });
    // Written before the load, because the row to restore is read when the sound list is built.
    c_.currentEntry().reOpenAudioIdx = 2;
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("inspector_three_audio.mkv")));
    EXPECT_EQ(c_.inspector().soundButtons()->checkedId(), 2);
    EXPECT_EQ(c_.currentEntry().reOpenAudioIdx, 2);

    // The user picks another row: it is stored and the engine switches to it.
    c_.inspector().soundButtons()->button(1)->click();
    EXPECT_EQ(c_.currentEntry().reOpenAudioIdx, 1);
    c_.inspector().soundButtons()->button(1)->click();  // the row in force: nothing happens
    EXPECT_EQ(c_.currentEntry().reOpenAudioIdx, 1);
    EXPECT_EQ(codecErrors, 0);
    // The handler refers to the local codecErrors and the center is shared, so it has to be
    // removed before the test returns.
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(InspectorWindowsTest, AStoredRowBeyondTheLastFallsBackToTheFirst) {
    // A file with two tracks has rows 0 and 1, so 5 cannot be restored. Row 0 is then selected and
    // also written back to the entry, replacing the 5.
    c_.currentEntry().reOpenAudioIdx = 5;
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("inspector_two_audio.mkv")));
    // Two rows: 147 + 16 = 163.
    EXPECT_EQ(c_.inspector().inspectorContentHeight(), 163);
    EXPECT_EQ(c_.inspector().soundButtons()->checkedId(), 0);
    EXPECT_EQ(c_.currentEntry().reOpenAudioIdx, 0);
    // value(1) gives an empty string if the second row is missing, so the check fails instead of
    // reading past the end.
    EXPECT_TRUE(rowTexts().value(1).endsWith(QStringLiteral("Korean")));
}

TEST_F(InspectorWindowsTest, StatisticsLineShowsTheEnginesFiguresWhilePlaying) {
    // Opened first, so that the line is on screen while the movie plays and in the screenshot
    // taken below.
    c_.iWindow->show();
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("inspector_three_audio.mkv")));
    // Nothing here presses play: the movie starts by itself after the load, and the figures have
    // no meaning before that.
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isAutoPlayed; }, 3000));
    // On a loaded machine the software OpenGL driver can take seconds to show
    // the window's first frame; the movie is 8 s long.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c_.showWindow, 8000));
    // Pictures reach the screen and the line follows them while the movie plays.
    const QRegularExpression counting(QStringLiteral("^[1-9][0-9]* shown \u00b7 [0-9]+ late \u00b7 A/V [0-9]+/[0-9]+ ms"));
    // The count must begin with 1 to 9, so a line that still says 0 shown does not match and the
    // wait goes on. The pattern is open at its end because a gaps part may follow the
    // milliseconds.
    EXPECT_TRUE(test_support::waitUntil([&] { return counting.match(c_.inspector().statisticsLabel()->text()).hasMatch(); }, 8000))
        << c_.inspector().statisticsLabel()->text().toStdString();
    EXPECT_TRUE(saveWindowScreenshot(c_.iWindow, QStringLiteral("inspector_ff.png")));
    c_.cleanBeforeLoading();
    c_.inspector().clearInspectorBeforeLoading();
    EXPECT_EQ(c_.inspector().statisticsLabel()->text(), QStringLiteral("---"));
}

// Opening or closing a window stores its state at once. While isWillTerminateNotified is set a
// close stores nothing, so quitting keeps the state the user last chose.
TEST_F(InspectorWindowsTest, WindowTogglesStoreTheirOpenStateExceptAtQuit) {
    QAction* item = c_.menuAction(QStringLiteral("showInspectorMenuItem"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(c_.iWindow->isVisible());
    EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsShowInspector")));
    // The menu text names what the next click will do, so it says hide while the window is open.
    EXPECT_EQ(item->text(), localized(QStringLiteral("HIDE_INSPECTOR")));

    c_.iWindow->close();  // the window's own close button
    EXPECT_FALSE(c_.inspector().isInspectorOpened());
    EXPECT_FALSE(Defaults::standard().boolForKey(QStringLiteral("IsShowInspector")));
    EXPECT_EQ(item->text(), localized(QStringLiteral("SHOW_INSPECTOR")));

    QAction* playlist = c_.menuAction(QStringLiteral("showPlaylistMenuItem"));
    playlist->trigger();
    EXPECT_TRUE(c_.listWindow->isVisible());
    EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsShowPlaylist")));
    c_.isWillTerminateNotified = true;  // quitting closes every window
    c_.listWindow->close();
    EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsShowPlaylist")));
    // Cleared again before TearDown cleans up through the same controller.
    c_.isWillTerminateNotified = false;
}

// Seeks land on the picture asked for unless the user picks fast seeking.
TEST_F(InspectorWindowsTest, FastSeekingIsOffByDefaultAndItsCheckReachesTheEngine) {
    Defaults& defaults = Defaults::standard();
    c_.preferences().clickPreferenceMenu();
    ASSERT_TRUE(c_.preferences().isFastSeekingCheck());
    EXPECT_FALSE(c_.preferences().isFastSeekingCheck()->isChecked());
    EXPECT_FALSE(c_.myGLLayer->isFastSeeking());
    // A click has to reach both the stored setting and the engine's own flag, so both are read
    // after each one.
    c_.preferences().isFastSeekingCheck()->click();
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("IsFastSeeking")));
    EXPECT_TRUE(c_.myGLLayer->isFastSeeking());
    // The second click checks the way back and also leaves the shared setting off for later tests.
    c_.preferences().isFastSeekingCheck()->click();
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("IsFastSeeking")));
    EXPECT_FALSE(c_.myGLLayer->isFastSeeking());
    c_.preferences().window()->close();
}

TEST_F(InspectorWindowsTest, PreferencesInNativeModeShowTheNativeDecoder) {
    Defaults& defaults = Defaults::standard();
    defaults.setObject(0, QStringLiteral("DecodingPopUpItem"));
    // These stored FF values are the opposite of what the checks must show: GPU decoding off and
    // 10 bit on here, yet checked and unchecked below. A window that simply displayed them would
    // fail the test.
    defaults.setObject(0, QStringLiteral("IsGPUAccForFF"));
    defaults.setObject(1, QStringLiteral("Is10bitModeForFF"));
    defaults.setObject(7, QStringLiteral("TextEncodingPopUpItem2"));
    c_.preferences().clickPreferenceMenu();
    EXPECT_TRUE(c_.preferences().isPreferencesOpened());
    EXPECT_EQ(c_.preferences().decodingPUBT()->currentIndex(), 0);
    EXPECT_TRUE(c_.preferences().isGPUAccCheck()->isChecked());  // whatever the FF values say
    EXPECT_FALSE(c_.preferences().isGPUAccCheck()->isEnabled());
    EXPECT_FALSE(c_.preferences().is10bitModeCheck()->isChecked());
    EXPECT_FALSE(c_.preferences().is10bitModeCheck()->isEnabled());
    // The number of entries in the encoding menu; adding or removing one changes this figure, and
    // may shift the stored positions too.
    EXPECT_EQ(c_.preferences().textEncodingPUBT()->count(), 36);
    EXPECT_EQ(c_.preferences().textEncodingPUBT()->currentIndex(), 7);
    EXPECT_EQ(c_.preferences().whereButton()->text(), localized(QStringLiteral("WHERENOTCHOOSED")));
    // In native mode the checks are only displayed differently. Opening the window must not write
    // that display back, or the user's FF choice would be lost.
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("IsGPUAccForFF")), 0);  // stored values untouched

    c_.preferences().window()->close();
    EXPECT_FALSE(c_.preferences().isPreferencesOpened());
    // SetUp and TearDown do not touch these two settings, so the test sets them itself for those
    // that follow.
    defaults.setObject(1, QStringLiteral("IsGPUAccForFF"));
    defaults.setObject(3, QStringLiteral("TextEncodingPopUpItem2"));
}

TEST_F(InspectorWindowsTest, TurningMessagesOffRemovesTheMessageAtOnce) {
    // The message is asked to stay for 1.5 seconds and is looked for right after the click, so its
    // removal comes from the setting and not from the time running out.
    c_.showMessageThenHide(QStringLiteral("20"), 1.5);
    ASSERT_NE(c_.overlays().foreMessageLayer(), nullptr);
    c_.preferences().clickPreferenceMenu();
    c_.preferences().isShowMessageCheck()->click();  // off
    EXPECT_FALSE(Defaults::standard().boolForKey(QStringLiteral("IsShowMessage")));
    EXPECT_EQ(c_.overlays().foreMessageLayer(), nullptr);
    // While messages are off, a new request must not create a layer either.
    c_.showMessageThenHide(QStringLiteral("25"), 1.5);
    EXPECT_EQ(c_.overlays().foreMessageLayer(), nullptr);
    // Turns messages on again, which checks the other direction of the switch.
    c_.preferences().isShowMessageCheck()->click();
    EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsShowMessage")));
}

}  // namespace
