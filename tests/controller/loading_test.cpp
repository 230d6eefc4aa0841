// Loading through the controller: the open-failure alerts of real files, the
// native-mode container alert and its two answers, the clean-up between
// loads, and the volume items.
#include "app/ui/app_controller.h"
#include "window/ui/overlays.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/title_bar_view.h"
#include "controller/ui/transport.h"
#include "controller/ui/value_slider.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
#include "tests/test_support.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Loads media files through one AppController and reads the outcome back from the scripted alerts,
// the layer, the movie timer, the control bar and the stored defaults. SetUp fills the defaults
// and installs the scripted presenter before awakeFromNib, so whatever the controller reads or
// shows from then on is under the test's control. A load cleans the previous movie away first and
// then opens the file directly, without a playlist entry. The defaults store is shared between
// tests, which is why a fixed decoding mode and volume are written before each test and the mode
// is put back afterwards.
class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults& defaults = Defaults::standard();
        // The tests pair 1 with FFmpeg decoding (the label "FF") and 0 with native mode.
        defaults.setObject(1, QStringLiteral("DecodingPopUpItem"));
        // The starting level for the volume test: one step up from 1.0 has to give 1.1.
        defaults.setObject(1.0f, QStringLiteral("Volume"));
        // install hands back the presenter it replaces; it is kept so that TearDown can restore
        // it.
        previous_ = Alerts::install(alerts_);
        controller_.awakeFromNib();
    }
    void TearDown() override {
        // Cleaning comes first, so that the movie and its timer are gone while the scripted
        // presenter still takes any alert.
        controller_.cleanBeforeLoading();
        Alerts::install(previous_);
        // The native-mode test stores 0 here; without this line a failure in its middle would
        // leave that mode in the shared defaults.
        Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
    }
    // Cleans before it opens, so a test can call it repeatedly and each file starts from an
    // unloaded player.
    void load(const QString& path) {
        controller_.cleanBeforeLoading();
        controller_.loadMovieFile(QUrl::fromLocalFile(path));
    }

    // Answers alerts from a list and records them in shown, so no dialog has to be clicked.
    std::shared_ptr<ScriptedAlerts> alerts_ = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous_;
    // Declared last and so destroyed first, while the presenters above still exist.
    AppController controller_;
};

TEST_F(LoadingTest, FailuresShowTheOpenAlertAndLeaveThePlayerIdle) {
    const struct {
        QString path;
        // The second line of the alert's text. The leading space is trimmed off before the
        // comparison.
        QString text;
    } rows[] = {
        {QStringLiteral("/nonexistent/movie.mkv"), QStringLiteral(" No such file or directory.")},
        {test_support::mediaPath(QStringLiteral("transport_audio_only.m4a")), localized(QStringLiteral("NOVIDEOTRACK"))},
        {test_support::mediaPath(QStringLiteral("transport_too_wide.mkv")),
         QStringLiteral(" pictures of 20000 x 16 pixels are larger than the 16384 x 16384 the player can draw.")},
    };
    for (const auto& row : rows) {
        // The presenter records across loads; without the clearing, the count of 1 below would
        // fail from the second row on.
        alerts_->shown.clear();
        load(row.path);
        // Has to be an ASSERT, because the next lines index the first alert.
        ASSERT_EQ(alerts_->shown.size(), 1u) << row.path.toStdString();
        EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("ERROPEN")));
        // For the first row this builds File: “movie.mkv”, a line break, and then No such file or
        // directory. The arg call with two values fills both places in one pass, so a percent sign
        // in a file name would not be taken for a placeholder.
        EXPECT_EQ(alerts_->shown[0].text, QStringLiteral("File: “%1”\n%2").arg(QFileInfo(row.path).fileName(), row.text.trimmed()));
        EXPECT_EQ(controller_.overlays().finalFileNameStringAtTitle(), QStringLiteral("Zembrix"));
        EXPECT_TRUE(controller_.movieTimer.isNull());
        EXPECT_FALSE(controller_.myGLLayer->isAlsoHaveMovie());
    }
}

// A screen recording or a time-lapse has no sound: it plays, silent.
TEST_F(LoadingTest, AVideoWithoutSoundLoadsWithoutAnAlert) {
    load(test_support::mediaPath(QStringLiteral("transport_silent.mp4")));
    EXPECT_TRUE(alerts_->shown.empty());
    // Stops the test here if there is no timer, since the next line dereferences it.
    ASSERT_FALSE(controller_.movieTimer.isNull());
    EXPECT_TRUE(controller_.movieTimer->isActive());
    EXPECT_TRUE(controller_.myGLLayer->isAlsoHaveMovie());
    EXPECT_FALSE(controller_.myGLLayer->hasSound());
    // The volume controls say there is no sound, and come back with the next movie that has it.
    MovieControlView& bar = *controller_.movieControlBar();
    EXPECT_FALSE(bar.volumeSlider->isEnabled());
    EXPECT_FALSE(bar.muteButton->isEnabled());
    EXPECT_EQ(bar.volumeSlider->toolTip(), localized(QStringLiteral("NOSOUND")));
    // The same bar is checked across both loads: the second one has to undo the disabled state the
    // silent movie left on these widgets.
    load(test_support::mediaPath(QStringLiteral("transport_clip.mp4")));
    EXPECT_TRUE(bar.volumeSlider->isEnabled());
    EXPECT_TRUE(bar.muteButton->isEnabled());
}

TEST_F(LoadingTest, AMovieLoadsStartsItsTimerAndIsCleanedAway) {
    load(test_support::mediaPath(QStringLiteral("transport_clip.mp4")));
    EXPECT_TRUE(alerts_->shown.empty());
    ASSERT_FALSE(controller_.movieTimer.isNull());
    EXPECT_TRUE(controller_.movieTimer->isActive());
    EXPECT_TRUE(controller_.myGLLayer->isAlsoHaveMovie());
    // The title is the file name without its extension, and not the "Zembrix" of an idle player.
    EXPECT_EQ(controller_.overlays().finalFileNameStringAtTitle(), QStringLiteral("transport_clip"));
    EXPECT_TRUE(controller_.menuAction(QStringLiteral("forwardMenuItem"))->isEnabled());
    EXPECT_EQ(controller_.countSoundCaption, 1);

    // Loading alone does not start playback. The first timer tick sets isAutoPlayed, fills in the
    // duration and starts the movie, so the label and button can be checked only after it.
    ASSERT_TRUE(test_support::waitUntil([&] { return controller_.isAutoPlayed; }, 2000));
    EXPECT_EQ(controller_.movieControlBar()->durationTimeLabel->text(), QStringLiteral("00:00:03"));
    EXPECT_EQ(controller_.playPauseButtonState(), 1);

    // Called directly, with no load after it, to show that the cleaning alone takes back what the
    // load and the first tick set: timer, movie, button, labels, menu item and slider.
    controller_.cleanBeforeLoading();
    EXPECT_TRUE(controller_.movieTimer.isNull());
    EXPECT_FALSE(controller_.myGLLayer->isAlsoHaveMovie());
    EXPECT_FALSE(controller_.isAutoPlayed);
    EXPECT_EQ(controller_.playPauseButtonState(), 0);
    EXPECT_EQ(controller_.movieControlBar()->durationTimeLabel->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(controller_.movieControlBar()->currentTimeLabel->text(), QStringLiteral("00:00:00"));
    // -100 stands for no position. A loaded movie gives a fraction instead, such as 0.59 at 59 s
    // of 100, so 0 would be confused with a movie at its start.
    EXPECT_DOUBLE_EQ(controller_.transport().currentPlayPercentage(), -100.0);
    EXPECT_FALSE(controller_.menuAction(QStringLiteral("forwardMenuItem"))->isEnabled());
    EXPECT_FALSE(controller_.movieControlBar()->timeSlider->isEnabled());
}

TEST_F(LoadingTest, NativeModeOffersFFmpegForItsContainers) {
    // Written after awakeFromNib, so the load has to go by the mode as it stands now, not as it
    // was at start-up.
    Defaults::standard().setObject(0, QStringLiteral("DecodingPopUpItem"));
    alerts_->answers = {1};  // Cancel
    const QString movie = test_support::mediaPath(QStringLiteral("transport_clip.mkv"));
    load(movie);
    ASSERT_EQ(alerts_->shown.size(), 1u);
    EXPECT_TRUE(alerts_->shown[0].title.contains(QStringLiteral("MKV")));
    // After Cancel the mode stays native and nothing is loaded.
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("DecodingPopUpItem")), 0);
    EXPECT_TRUE(controller_.movieTimer.isNull());
    EXPECT_EQ(controller_.keyCountClick(), 1);  // the 5 s message is pending

    // Opened as the user opens files: FFmpeg switches modes and re-opens the entry.
    alerts_->shown.clear();
    // Answers are button indexes; 0 takes the FFmpeg offer.
    alerts_->answers = {0};
    // Goes through the playlist, unlike load(), because switching modes re-opens the current entry
    // and needs one to exist.
    controller_.finallyOpenFilesFolders({QUrl::fromLocalFile(movie)});
    // The movie is not there as soon as the call returns, so the test waits for its timer to
    // appear.
    ASSERT_TRUE(test_support::waitUntil([&] { return !controller_.movieTimer.isNull(); }, 3000));
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("DecodingPopUpItem")), 1);
    EXPECT_EQ(controller_.decodingLabelText(), QStringLiteral("FF"));
    // Just the container alert: the second opening, now in FFmpeg mode, must not raise another.
    EXPECT_EQ(alerts_->shown.size(), 1u);
    EXPECT_TRUE(controller_.myGLLayer->isAlsoHaveMovie());
    EXPECT_EQ(controller_.currentEntry().url(), QUrl::fromLocalFile(movie));
}

// load() opens the file without adding it to the playlist, so there is a movie but no entry that
// could be re-opened in the other mode. The controller has to say so and keep the mode.
TEST_F(LoadingTest, ModeChangeWithAMovieButNoPlaylistIsRefused) {
    load(test_support::mediaPath(QStringLiteral("transport_clip.mp4")));
    alerts_->shown.clear();
    controller_.menuAction(QStringLiteral("changeDecodingMenuItem"))->trigger();
    ASSERT_EQ(alerts_->shown.size(), 1u);
    EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("NOTCHANGEDEC")));
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("DecodingPopUpItem")), 1);
    // QAction toggles a checkable item when it is triggered, so a refusal has to leave the check
    // off as well as the stored mode unchanged.
    EXPECT_FALSE(controller_.menuAction(QStringLiteral("changeDecodingMenuItem"))->isChecked());
}

// Follows one level through the store and the slider: 1.0 steps up to 1.1 in both, mute takes the
// slider to 0 while the store keeps 1.1, and the second mute brings the slider back to that stored
// 1.1. If mute wrote to the store, there would be no level to return to.
TEST_F(LoadingTest, VolumeItemsStoreTheLevelMuteDoesNot) {
    controller_.menuAction(QStringLiteral("volumeUpMenuItem"))->trigger();
    EXPECT_NEAR(Defaults::standard().floatForKey(QStringLiteral("Volume")), 1.1f, 1e-6);
    EXPECT_NEAR(controller_.volumeSliderValue(), 1.1f, 1e-6);
    controller_.menuAction(QStringLiteral("muteMenuItem"))->trigger();
    EXPECT_FLOAT_EQ(controller_.volumeSliderValue(), 0.0f);
    EXPECT_NEAR(Defaults::standard().floatForKey(QStringLiteral("Volume")), 1.1f, 1e-6);
    controller_.menuAction(QStringLiteral("muteMenuItem"))->trigger();
    EXPECT_NEAR(controller_.volumeSliderValue(), 1.1f, 1e-6);
}

}  // namespace
