// Native mode on the platform player (Qt Multimedia over GStreamer) with
// generated movies: picture, moving time and the sound list of a plain .mp4;
// one informational alert for an AC-3 track; a stored sound track restored
// on a file with two. Also writes screenshots of the inspector and the
// preferences window to the build tree, for a person to look at. Needs X.
#include "app/ui/app_controller.h"
#include "controller/ui/inspector.h"
#include "controller/ui/native_media.h"
#include "controller/ui/native_video_view.h"
#include "controller/ui/preferences.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
#include "tests/native/scoped_scheduler.h"
#include "tests/native/window_screenshot.h"
#include "tests/test_support.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

constexpr int kLoadTimeoutMs = 10'000;

class NativePlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::standard().setObject(0, QStringLiteral("DecodingPopUpItem"));
        previous_ = Alerts::install(alerts_);
        c_.scheduler = std::make_shared<ScopedScheduler>();
        c_.awakeFromNib();
        c_.installNativeInspectorPreferences();  // once: a second call makes nothing twice
    }
    void TearDown() override {
        c_.cleanBeforeLoading();
        c_.releaseNativePlayer();
        // Work the clean-up posted for the next turn runs while its controller exists.
        test_support::pumpEvents(100);
        Alerts::install(previous_);
        Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
    }
    // A native load as the loading steps run it: the engine describes the
    // file first, then the platform player plays it.
    void load(const QString& name) {
        const QUrl url = QUrl::fromLocalFile(test_support::mediaPath(name));
        c_.cleanBeforeLoading();
        c_.releaseNativePlayer();
        c_.inspector().clearInspectorBeforeLoading();
        c_.currentEntry().reOpenURL = url;
        ASSERT_TRUE(c_.myGLLayer->openMovieFile(url.toLocalFile()).startsWith(QStringLiteral("+1000")));
        c_.inspector().fillInspectorForLoadedMovie(url);
        c_.loadMovieFileForNT(url);
    }
    bool waitForPlayback() {
        return test_support::waitUntil(
            [&] { return c_.isAutoPlayed && c_.player && c_.player->currentTime() > 0.5; }, kLoadTimeoutMs);
    }
    std::shared_ptr<ScriptedAlerts> alerts_ = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous_;
    AppController c_;
};

TEST_F(NativePlaybackTest, APlainMovieShowsItsPictureAndItsTimeMoves) {
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("native_clip.mp4")));
    ASSERT_TRUE(waitForPlayback()) << "alerts: " << alerts_->shown.size();
    EXPECT_TRUE(alerts_->shown.empty());
    EXPECT_EQ(c_.playPauseButtonState(), 1);
    EXPECT_TRUE(c_.playerView->isVisible());
    EXPECT_TRUE(c_.playerView->hasFrame());
    EXPECT_NEAR(c_.timeSliderMaxValue(), 3.0, 0.1);
    ASSERT_NE(c_.inspector().soundMatrix(), nullptr);
    EXPECT_TRUE(static_cast<QLabel*>(c_.inspector().soundMatrix())->text().startsWith(QStringLiteral("AAC, ")));

    // It ends by itself and the button follows.
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.playPauseButtonState() == 0; }, kLoadTimeoutMs));
    EXPECT_TRUE(c_.currentEntry().reOpenDone);
    EXPECT_GE(c_.player->currentTime(), c_.player->duration() - 0.1);
}

TEST_F(NativePlaybackTest, AnAC3TrackIsNamedOnceAndThePicturePlays) {
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("native_ac3.mp4")));
    ASSERT_TRUE(test_support::waitUntil([&] { return !alerts_->shown.empty(); }, kLoadTimeoutMs));
    EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("FFADERROR")));
    EXPECT_TRUE(alerts_->shown[0].text.contains(QStringLiteral("(AC3)"))) << alerts_->shown[0].text.toStdString();
    ASSERT_TRUE(waitForPlayback());
    EXPECT_EQ(alerts_->shown.size(), 1u);
}

TEST_F(NativePlaybackTest, AStoredSoundTrackIsRestoredAndTheWindowsAreLegible) {
    c_.currentEntry().reOpenAudioIdx = 1;
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("native_two_audio.mp4")));
    ASSERT_TRUE(waitForPlayback());
    ASSERT_NE(c_.inspector().soundButtons(), nullptr);
    EXPECT_EQ(c_.inspector().soundButtons()->checkedId(), 1);
    const QList<NativeMedia::Track> tracks = c_.player->tracks();
    const int chosen = c_.inspector().soundTracks().at(1).toInt();
    ASSERT_LT(chosen, tracks.size());
    EXPECT_TRUE(tracks[chosen].enabled);
    EXPECT_TRUE(c_.inspector().soundButtons()->button(1)->text().endsWith(QStringLiteral("German")));

    c_.inspector().setStringAtInspector(QStringLiteral("A rather long episode name of some series S01E05 - The Title.mp4"));
    EXPECT_TRUE(saveWindowScreenshot(c_.iWindow, QStringLiteral("inspector_native.png")));
    c_.preferences().clickPreferenceMenu();
    EXPECT_TRUE(saveWindowScreenshot(c_.preferences().window(), QStringLiteral("preferences.png")));
}

}  // namespace
