// Native mode through the controller with a test back end: a load that never
// reports counts down 10 ... 1 and then offers FF mode; opening another entry
// during the count-down cancels silently; each outcome shows its alert; the
// final stage picks the tracks once; the tick resumes, starts and ends; the
// transport and the right-click rates drive the player. Needs X (the main
// window holds the OpenGL picture).
#include "app/ui/app_controller.h"
#include "controller/ui/inspector.h"
#include "window/ui/overlays.h"
#include "controller/ui/native_load.h"
#include "controller/ui/native_video_view.h"
#include "controller/ui/transport.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
#include "tests/native/fake_native_media.h"
#include "tests/native/scoped_scheduler.h"
#include "tests/test_support.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The watchdog gives up 2 s of grace and 10 s of count-down after the start.
constexpr int kGiveUpMs = 12'000;
// The hanging load is waited for at most 12 + 3 = 15 seconds.
constexpr int kMarginMs = 3'000;

// The alerts' text is compared whole, so the bullets, the spaces and the single line break have to
// match exactly.
QString bullets(const QString& a, const QString& b) { return QStringLiteral("\u2219 %1\n\u2219 %2").arg(a, b); }

class NativeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::standard().setObject(0, QStringLiteral("DecodingPopUpItem"));
        Defaults::standard().setObject(true, QStringLiteral("IsShowMessage"));
        // install() hands back the presenter it replaces, which TearDown needs in order to put it
        // back.
        previous_ = Alerts::install(alerts_);
        c_.scheduler = std::make_shared<ScopedScheduler>();
        c_.awakeFromNib();
        c_.installNativeInspectorPreferences();  // once: a second call makes nothing twice
        c_.makeNativeMedia = fakes_.factory();
    }
    void TearDown() override {
        clean();
        // Work the clean-up posted for the next turn runs while its controller exists.
        test_support::pumpEvents(100);
        // Only after the events are pumped, so an alert raised by that late work still goes to the
        // scripted presenter and not to the previous one.
        Alerts::install(previous_);
        Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
    }
    // The clean-up of a change of entry, native part included.
    void clean() {
        c_.cleanBeforeLoading();
        c_.releaseNativePlayer();
        c_.inspector().clearInspectorBeforeLoading();
    }
    // Returns before the outcome is known, since the fake reports on a later turn at the earliest.
    // Tests therefore wait for an alert or for isProcessSoundFormat before they look at the
    // result.
    void load(const QString& name) {
        clean();
        c_.currentEntry().reOpenURL = QUrl::fromLocalFile(QStringLiteral("/movies/") + name);
        c_.loadMovieFileForNT(c_.currentEntry().url());
    }
    // The newest fake, so at least one load must have been made. After another load() this is a
    // different object, and the earlier one may be gone.
    FakeNativeMedia& media() { return *fakes_.made.back(); }
    // Empty without a layer, but a layer may also hold only blanks, which is why the callers trim
    // before they test.
    QString countDownText() const { return c_.overlays().countDownTextLayer() ? c_.overlays().countDownTextLayer()->text.text() : QString(); }
    QString messageText() const { return c_.overlays().foreMessageLayer() ? c_.overlays().foreMessageLayer()->text.text() : QString(); }
    // Runs the event loop, noting every count-down number that appears.
    QStringList watchCountDown(const std::function<bool()>& until, int timeoutMs) {
        QStringList seen;
        test_support::waitUntil([&] {
            const QString text = countDownText();
            // Polled far more often than the number changes, so a text is noted only when it
            // differs from the last one: 10, 10, 9 becomes 10, 9. It is noted before until() is
            // asked, so the number on screen at the last poll is included.
            if (!text.trimmed().isEmpty() && (seen.isEmpty() || seen.last() != text)) seen.append(text);
            return until();
        }, timeoutMs);
        return seen;
    }
    // For things that must not happen: there is no condition to wait for, only some time in which
    // they could show up.
    void settle(int ms = 50) { test_support::pumpEvents(ms); }

    std::shared_ptr<ScriptedAlerts> alerts_ = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous_;
    FakeNativeFactory fakes_;
    // Declared last and so destroyed first, because its makeNativeMedia holds a pointer to fakes_.
    AppController c_;
};

TEST_F(NativeControllerTest, AHangingLoadCountsDownThenOffersFFmpeg) {
    // Set before load(), because each fake copies the script when it is made.
    fakes_.script.outcome = FakeNativeScript::Outcome::Never;
    // An answer is the index of a button: 0 is FFmpeg and 1 is Cancel, in the order checked below.
    alerts_->answers = {1};  // Cancel
    load(QStringLiteral("hang.mp4"));
    QElapsedTimer clock;
    clock.start();
    const QStringList seen = watchCountDown([&] { return !alerts_->shown.empty(); }, kGiveUpMs + kMarginMs);
    EXPECT_EQ(seen, (QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    ASSERT_EQ(alerts_->shown.size(), 1u);
    // The clock starts only after load() has returned, so one second is allowed for: at least 11
    // of the 12 seconds must have passed.
    EXPECT_GE(clock.elapsed(), kGiveUpMs - 1000);
    EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("QTLSCHANGEMODE")));
    EXPECT_EQ(alerts_->shown[0].text,
              bullets(localized(QStringLiteral("QTLSFFNTCPU")), localized(QStringLiteral("QTLSFFADVANCE"))));
    EXPECT_EQ(alerts_->shown[0].buttons, (QStringList{"FFmpeg", localized(QStringLiteral("CANCEL"))}));
    EXPECT_TRUE(countDownText().trimmed().isEmpty());
    // Declined: the open error stays on screen for 5 s.
    EXPECT_EQ(messageText(), localized(QStringLiteral("ERROPEN")));
    EXPECT_EQ(c_.keyCountClick(), 1);
    EXPECT_EQ(c_.player, nullptr);
}

TEST_F(NativeControllerTest, OpeningAnotherEntryDuringTheCountDownCancelsSilently) {
    fakes_.script.outcome = FakeNativeScript::Outcome::Never;
    load(QStringLiteral("hang.mp4"));
    // Four seconds reach past the 2 s of grace, and the watch ends at the first number, so exactly
    // "10" is seen.
    const QStringList seen = watchCountDown([&] { return !countDownText().trimmed().isEmpty(); }, 4000);
    ASSERT_EQ(seen, QStringList{"10"});
    // Held separately, because the next load releases this media and media() then means the new
    // one.
    const std::shared_ptr<NativeLoadingStatus> abandoned = media().loadingStatus();

    QElapsedTimer clock;
    clock.start();
    // Only the next fake is affected; the hanging one keeps its own copy of the script.
    fakes_.script.outcome = FakeNativeScript::Outcome::Loaded;
    load(QStringLiteral("next.mp4"));  // the clean-up stops the watchdog
    // The watchdog noticed at once, not at the end of its ten-second count-down.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(abandoned->status(), NativeLoadStatus::Cancelled);
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isProcessSoundFormat; }, 2000));
    // A cancelled load still delivers its completion on a later turn. This leaves time for it to
    // arrive, so that an alert or a number wrongly raised by it would be seen.
    settle(300);
    EXPECT_TRUE(alerts_->shown.empty());
    EXPECT_TRUE(countDownText().trimmed().isEmpty());
    EXPECT_EQ(c_.player.get(), &media());
}

TEST_F(NativeControllerTest, TheCleanUpStopsTheWatchdogAndMarksItsLoad) {
    fakes_.script.outcome = FakeNativeScript::Outcome::Never;
    load(QStringLiteral("hang.mp4"));
    ASSERT_TRUE(test_support::waitUntil([&] { return !countDownText().trimmed().isEmpty(); }, 4000));
    // The shared pointer keeps the load alive for the checks, whatever the clean-up does with the
    // controller's own reference.
    const std::shared_ptr<NativeLoad> abandoned = c_.nativeLoad;
    // Only this step of the clean-up is called, so the checks show that it stops the watchdog by
    // itself, without the release of the player.
    c_.cleanBeforeLoading();
    EXPECT_TRUE(*abandoned->isAVForceCancel);  // set by the watchdog, without waiting for this thread
    EXPECT_EQ(abandoned->media->loadingStatus()->status(), NativeLoadStatus::Cancelled);
    EXPECT_EQ(c_.handleAVStatusThread, nullptr);
    settle(300);
    EXPECT_TRUE(alerts_->shown.empty());
    EXPECT_TRUE(countDownText().trimmed().isEmpty());
}

TEST_F(NativeControllerTest, FailedLoadsOfferFFmpeg) {
    const QString advice = localized(QStringLiteral("QTLSFFADVANCE"));
    // The alert shows the media's own description when there is one and the code -2000(1) when it
    // is empty. The last row loads without error but is not playable, which leads to the same
    // offer with its own reason.
    const struct {
        FakeNativeScript::Outcome outcome;
        QString description;
        bool playable;
        QString informative;
    } rows[] = {
        {FakeNativeScript::Outcome::Failed, QStringLiteral("Could not determine type of stream."), true,
         bullets(QStringLiteral("Could not determine type of stream."), advice)},
        {FakeNativeScript::Outcome::Failed, QString(), true, bullets(QStringLiteral("-2000(1)"), advice)},
        {FakeNativeScript::Outcome::Loaded, QString(), false, bullets(localized(QStringLiteral("NOTPBL")), advice)},
    };
    for (const auto& row : rows) {
        fakes_.script.outcome = row.outcome;
        fakes_.script.errorDescription = row.description;
        fakes_.script.playable = row.playable;
        // The alert of the previous row has to go, or the wait below would end at once and the old
        // text would be compared.
        alerts_->shown.clear();
        alerts_->answers = {1};
        load(QStringLiteral("bad.mp4"));
        ASSERT_TRUE(test_support::waitUntil([&] { return !alerts_->shown.empty(); }, 2000));
        EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("QTLSCHANGEMODE")));
        EXPECT_EQ(alerts_->shown[0].text, row.informative);
        EXPECT_EQ(c_.player, nullptr);
    }
}

TEST_F(NativeControllerTest, ChoosingFFmpegSwitchesTheMode) {
    fakes_.script.outcome = FakeNativeScript::Outcome::Failed;
    // Button 0 accepts the offer, and the switch shows as a stored decoding choice of 1.
    alerts_->answers = {0};
    load(QStringLiteral("bad.mp4"));
    ASSERT_TRUE(test_support::waitUntil([&] { return !alerts_->shown.empty(); }, 2000));
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("DecodingPopUpItem")), 1);
}

TEST_F(NativeControllerTest, ProtectedContentIsAPlainAlert) {
    // The load itself succeeds, as the script's default outcome is Loaded; protection is found
    // afterwards. The missing buttons tell this alert from the offers to change the mode.
    fakes_.script.isProtected = true;
    load(QStringLiteral("drm.m4v"));
    ASSERT_TRUE(test_support::waitUntil([&] { return !alerts_->shown.empty(); }, 2000));
    EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("ERROPEN")));
    EXPECT_EQ(alerts_->shown[0].text, localized(QStringLiteral("HASPT")));
    EXPECT_TRUE(alerts_->shown[0].buttons.isEmpty());
}

TEST_F(NativeControllerTest, NoAudibleTrackOffersFFmpegOrPlaysWithoutSound) {
    fakes_.script.audible = false;
    alerts_->answers = {0};
    load(QStringLiteral("mute.mov"));
    ASSERT_TRUE(test_support::waitUntil([&] { return !alerts_->shown.empty(); }, 2000));
    EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("FFADERRORFFMODE")));
    EXPECT_TRUE(c_.isNoAudibleTracksInNativeMode);
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("DecodingPopUpItem")), 1);

    // Accepting the offer has just stored mode 1, so native mode is chosen again before the second
    // half.
    Defaults::standard().setObject(0, QStringLiteral("DecodingPopUpItem"));
    alerts_->shown.clear();
    alerts_->answers = {1};  // watch it without sound
    load(QStringLiteral("mute.mov"));
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isProcessSoundFormat; }, 2000));
    // The question is asked once, and after the answer the load goes on to make a player.
    EXPECT_EQ(alerts_->shown.size(), 1u);
    EXPECT_TRUE(media().isPlayerMade);
}

TEST_F(NativeControllerTest, FinalStagePlaysTheFirstPictureTrackOnce) {
    fakes_.script.tracks = {{"vide", true}, {"vide", true}, {"soun", true}, {"soun", false}, {"sbtl", true}};
    load(QStringLiteral("two_pictures.mp4"));
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isProcessSoundFormat; }, 2000));
    const QList<NativeMedia::Track> tracks = media().tracks();
    EXPECT_TRUE(tracks[0].enabled);
    EXPECT_FALSE(tracks[1].enabled);
    EXPECT_TRUE(tracks[2].enabled);   // sound tracks stay as the player chose
    EXPECT_FALSE(tracks[3].enabled);
    EXPECT_FALSE(tracks[4].enabled);  // captions inside the file are left off
    // The entries are positions among all five tracks, not among the sound tracks: the two sound
    // tracks stand at 2 and 3.
    EXPECT_EQ(c_.inspector().soundTracks(), (QStringList{"2", "3"}));
    ASSERT_FALSE(c_.movieTimer.isNull());
    // isVisibleTo() asks about the view relative to its parent, so the answer does not depend on
    // the main window being on screen.
    EXPECT_TRUE(c_.playerView->isVisibleTo(c_.contentView));

    // The same widget must still be there after a second report; a list built again would be a new
    // object and would lose the user's choice.
    QWidget* list = c_.inspector().soundMatrix();
    media().callbacks.readyForDisplay();  // the ready report again
    settle();
    EXPECT_EQ(c_.inspector().soundMatrix(), list);

    // The user picks the second sound track: it alone plays.
    c_.inspector().soundButtons()->button(1)->click();
    // Here the index counts the sound tracks alone: button 1 is the second of them, which is track
    // 3 of the file.
    EXPECT_EQ(c_.currentEntry().reOpenAudioIdx, 1);
    EXPECT_FALSE(media().tracks()[2].enabled);
    EXPECT_TRUE(media().tracks()[3].enabled);
}

TEST_F(NativeControllerTest, TheItemFailingAfterLoadingOffersFFmpeg) {
    load(QStringLiteral("breaks.mp4"));
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isProcessSoundFormat; }, 2000));
    alerts_->answers = {1};
    // Called straight on the callbacks the controller gave to makePlayer(). The alert is up when
    // the call returns, and the code ends in (2) where a failed load has (1).
    media().callbacks.itemFailed(QString());
    ASSERT_EQ(alerts_->shown.size(), 1u);
    EXPECT_EQ(alerts_->shown[0].text, bullets(QStringLiteral("-2000(2)"), localized(QStringLiteral("QTLSFFADVANCE"))));
}

TEST_F(NativeControllerTest, FirstTickResumesExactlyAtTheStartAndPlays) {
    load(QStringLiteral("resume.mp4"));
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isProcessSoundFormat; }, 2000));
    c_.movieTimer->stop();  // the test ticks by hand, from the first tick on
    // A timer tick may already have run during the wait. Clearing this flag and the recorded seeks
    // makes the next tick act as the first one.
    c_.isAutoPlayed = false;
    media().seeks.clear();
    media().landShortOfZeroBy = 0.48;  // the framework's rough seek stops at a key frame
    c_.currentEntry().reOpenCTimeSec = 0.0;
    c_.transport().updateDataAboutMovie();
    EXPECT_TRUE(c_.isAutoPlayed);
    // The rough seek to 0 lands at 0.48, so a second, exact seek has to bring the player to the
    // very start.
    ASSERT_EQ(media().seeks.size(), 2u);
    EXPECT_FALSE(media().seeks[0].exact);
    EXPECT_DOUBLE_EQ(media().seeks[1].seconds, 0.0);
    EXPECT_TRUE(media().seeks[1].exact);
    EXPECT_DOUBLE_EQ(media().rate_, 1.0);
    EXPECT_EQ(c_.playPauseButtonState(), 1);
    EXPECT_DOUBLE_EQ(c_.timeSliderMaxValue(), 60.0);

    // At the end the player pauses by itself; the button follows.
    media().position_ = 60.0;
    // The fake never stops by itself, so the test sets what a player at its end would report: the
    // position at the duration of 60 and a rate of 0.
    media().rate_ = 0.0;
    c_.transport().updateDataAboutMovie();
    EXPECT_EQ(c_.playPauseButtonState(), 0);
    EXPECT_TRUE(c_.currentEntry().reOpenDone);
}

TEST_F(NativeControllerTest, TransportDrivesThePlayer) {
    load(QStringLiteral("transport.mp4"));
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isProcessSoundFormat; }, 2000));
    c_.movieTimer->stop();
    // The player has to be running first, or there would be no rate of 1 to restore after the
    // seek.
    c_.transport().updateDataAboutMovie();  // starts playing from the stored position
    media().position_ = 10.0;
    media().seeks.clear();

    c_.transport().clickForwardMenu();
    ASSERT_EQ(media().seeks.size(), 1u);
    // One step forward is three seconds: 10 + 3 = 13.
    EXPECT_DOUBLE_EQ(media().seeks[0].seconds, 13.0);
    EXPECT_TRUE(media().seeks[0].exact);
    EXPECT_DOUBLE_EQ(media().rate_, 0.0);  // paused while the seek settles
    // The rate comes back later than the seek, so it is read only when no restoration is pending.
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.transport().pendingRestorations() == 0; }, 2000));
    EXPECT_DOUBLE_EQ(media().rate_, 1.0);

    c_.transport().clickPlayPauseMenu();
    EXPECT_DOUBLE_EQ(media().rate_, 0.0);
    EXPECT_EQ(c_.playPauseButtonState(), 0);
    media().position_ = 60.0;  // at the end: play starts over
    c_.transport().clickPlayPauseMenu();
    // The position of 60 equals the scripted duration, so this play rewinds to 0 before it starts;
    // anywhere else it would go on from where it stands.
    EXPECT_DOUBLE_EQ(media().position_, 0.0);
    EXPECT_DOUBLE_EQ(media().rate_, 1.0);

    c_.setVolumeSliderValue(0.5f);
    c_.transport().clickVolumeSlider();
    EXPECT_FLOAT_EQ(media().volume_, 0.5f);
}

TEST_F(NativeControllerTest, RightClickRatesAndTheHonestBackwardsRefusal) {
    load(QStringLiteral("rates.mp4"));
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isProcessSoundFormat; }, 2000));
    EXPECT_TRUE(c_.transport().setRate(2.5f, true));
    EXPECT_DOUBLE_EQ(media().rate_, 2.5);
    EXPECT_TRUE(c_.transport().isMultiPlay());
    EXPECT_EQ(c_.playPauseButtonState(), 1);

    EXPECT_FALSE(c_.transport().setRate(-0.5f, true));  // this back end cannot play backwards
    // A refused rate does not leave the old 2.5 running: the player stops, the button follows and
    // a message tells the user.
    EXPECT_DOUBLE_EQ(media().rate_, 0.0);
    EXPECT_FALSE(c_.transport().isMultiPlay());
    EXPECT_EQ(c_.playPauseButtonState(), 0);
    EXPECT_FALSE(messageText().trimmed().isEmpty());

    // The present fake keeps the script it was made with, so a new load is needed before playing
    // backwards is possible.
    fakes_.script.playsBackwards = true;
    load(QStringLiteral("backwards.mp4"));
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isProcessSoundFormat; }, 2000));
    EXPECT_TRUE(c_.transport().setRate(-0.5f, true));
    EXPECT_DOUBLE_EQ(media().rate_, -0.5);
}

TEST_F(NativeControllerTest, LeavingNativeModeKeepsThePosition) {
    load(QStringLiteral("leave.mp4"));
    ASSERT_TRUE(test_support::waitUntil([&] { return c_.isProcessSoundFormat; }, 2000));
    c_.movieTimer->stop();
    c_.transport().updateDataAboutMovie();
    // The fake does not limit its position to the duration of 60, and a value this unusual can
    // only reach the entry by being read from the player.
    media().position_ = 750.0;
    c_.pauseKeepingPosition();
    EXPECT_DOUBLE_EQ(media().rate_, 0.0);
    EXPECT_DOUBLE_EQ(c_.currentEntry().reOpenCTimeSec, 750.0);
    // The position is stored before the release, since afterwards there is no player left to ask.
    c_.releaseNativePlayer();
    EXPECT_EQ(c_.player, nullptr);
    EXPECT_FALSE(c_.playerView->isVisibleTo(c_.contentView));
}

}  // namespace
