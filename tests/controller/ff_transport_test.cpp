// The FF-mode transport and movie timer against a fake engine and a manual
// clock: the seek protocol's single pause and resume, the first tick's resume
// and auto start, the played mark, end and stall detection, the idle pointer,
// the control-bar reveal, display-sleep prevention and the volume controls.
#include "controller/ff_movie_tick.h"
#include "tests/controller/fake_controller.h"

#include <gtest/gtest.h>

namespace {

using namespace ff_transport;

// Seconds of play per timer tick. The tick counts below follow from it: 8 ticks are 3.2 s and 50
// ticks are 20 s.
constexpr double kTick = 0.4;

// A movie loaded and playing at `position`, past its first tick.
void startPlayingAt(FakeController& c, double position, double duration = 100.0) {
    // The fields are written directly instead of through setRate() or a seek, so rateCalls and
    // seeks start empty and record the tested action alone.
    c.myGLLayer->duration = duration;
    c.myGLLayer->clock = position;
    c.myGLLayer->rateValue = 1.0;
    c.playPauseButton = 1;
    c.sliderMax = duration;
    // Marks the first tick as done; otherwise the next tick would resume and auto start the movie
    // in the middle of a test.
    c.isAutoPlayed = true;
}

// Lets the engine play and the timer tick for `ticks` ticks.
void runTicks(FakeController& c, int ticks) {
    // The order matters: the engine moves first, then restorations that have come due run, and
    // then the timer reads the result, so a tick sees a seek that settled within its own interval.
    for (int i = 0; i < ticks; ++i) {
        c.myGLLayer->play(kTick);
        c.clock.advance(kTick);
        updateDataAboutMovieForFF(c);
    }
}

// Overlapping seeks share one pause. The first press pauses, countPlay counts the seeks still
// open, and the restoration that brings it to 0 resumes. Each press moves 3 s on from the last
// target: 50, 53, 56, 59.
TEST(SeekProtocol, ThreeRapidForwardsPauseOnceAndResumeOnceAfterTheLast) {
    FakeController c;
    startPlayingAt(c, 50.0);
    clickForwardMenu(c);
    c.clock.advance(0.04);
    clickForwardMenu(c);
    c.clock.advance(0.04);
    clickForwardMenu(c);
    EXPECT_EQ(c.myGLLayer->rateCalls, std::vector<double>{0.0});
    EXPECT_EQ(c.countPlay, 3);
    EXPECT_DOUBLE_EQ(c.myGLLayer->clock, 59.0);
    EXPECT_EQ(c.currentLabel, "00:00:59");
    EXPECT_EQ(c.messages, (QStringList{"00:00:53", "00:00:56", "00:00:59"}));

    // The presses at 0, 0.04 and 0.08 s put the restorations at 0.1, 0.14 and 0.18 s. This step
    // stops at 0.179 s and the next one reaches 0.181 s.
    c.clock.advance(0.099);  // the first two restorations ran, the last is pending
    EXPECT_EQ(c.myGLLayer->rateCalls, std::vector<double>{0.0});
    EXPECT_EQ(c.myGLLayer->restarts, 0);
    c.clock.advance(0.002);  // 0.1 s after the third press
    EXPECT_EQ(c.myGLLayer->rateCalls, (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(c.myGLLayer->restarts, 1);
    EXPECT_EQ(c.countPlay, 0);
    // 59 s of 100 s.
    EXPECT_DOUBLE_EQ(c.currentPlayPercentage, 0.59);
}

TEST(SeekProtocol, TheTimerStandsStillWhileASeekSettles) {
    FakeController c;
    startPlayingAt(c, 50.0);
    c.controlBarShown = true;
    // The press itself moves the slider to 47, 3 s back from 50, without waiting for a tick.
    clickBackwardMenu(c);
    c.myGLLayer->clock = 80.0;  // whatever the engine says meanwhile is not shown
    updateDataAboutMovieForFF(c);
    EXPECT_DOUBLE_EQ(c.sliderValue, 47.0);
    // The restoration is due exactly now. Once it has run, the tick below follows the engine again
    // and shows its 80.
    c.clock.advance(0.1);
    updateDataAboutMovieForFF(c);
    EXPECT_DOUBLE_EQ(c.sliderValue, 80.0);
}

TEST(SeekProtocol, TargetsNearTheEnds) {
    // Targets are kept inside the movie: forward from 99 would be 102 and is cut to 100, backward
    // from 2 would be -1 and is cut to 0.
    const struct {
        double position;
        void (*action)(FakeController&);
        double target;
    } rows[] = {
        {99.0, clickForwardMenu<FakeController>, 100.0},
        {2.0, clickBackwardMenu<FakeController>, 0.0},
        {90.0, clickSkipForwardMenu<FakeController>, 95.0},  // 25 s step passes the end
        {10.0, clickSkipForwardMenu<FakeController>, 35.0},
    };
    for (const auto& row : rows) {
        // A fresh controller for each row, so the list of seeks holds this row's seek alone and no
        // earlier restoration is pending.
        FakeController c;
    startPlayingAt(c, row.position);
        row.action(c);
        // Fatal, because the next lines read seeks[0]. A failure ends the whole test, not just
        // this row.
        ASSERT_EQ(c.myGLLayer->seeks.size(), 1u);
        EXPECT_DOUBLE_EQ(c.myGLLayer->seeks[0].target, row.target) << row.position;
        EXPECT_TRUE(c.myGLLayer->seeks[0].oneFrame);
    }
}

TEST(SeekProtocol, SliderSeekWhilePausedRestartsThreadsButStaysPaused) {
    FakeController c;
    startPlayingAt(c, 10.0);
    c.myGLLayer->rateValue = 0.0;
    c.playPauseButton = 0;
    c.sliderValue = 70.0;
    // The slider's own value is the target, so the test sets it first; 70 of 100 gives the 0.7
    // below. Unlike the menu steps, this seek shows no message.
    clickTimeSlider(c);
    EXPECT_DOUBLE_EQ(c.currentPlayPercentage, 0.7);
    EXPECT_TRUE(c.messages.isEmpty());
    // The slider's restoration has no delay but is still queued, so it needs an advance, even one
    // of zero length.
    c.clock.advance(0.0);  // the next run-loop turn
    EXPECT_EQ(c.myGLLayer->restarts, 1);
    // The restoration restarts the threads whether or not the movie was playing, but gives back
    // the paused state it found.
    EXPECT_EQ(c.myGLLayer->rateValue, 0.0);
    EXPECT_EQ(c.countPlay, 0);
}

TEST(SeekProtocol, ARestorationAfterTheMovieWentAwayLeavesTheEngineAlone) {
    FakeController c;
    startPlayingAt(c, 10.0);
    clickForwardMenu(c);
    c.myGLLayer->hasMovie = false;  // a new load cleaned the engine meanwhile
    // The restoration still runs, finds no movie and does not restart anything. It must lower
    // countPlay all the same, or the next movie would begin with a seek counted as open and
    // nothing left to close it.
    c.clock.advance(0.1);
    EXPECT_EQ(c.myGLLayer->restarts, 0);
    EXPECT_EQ(c.countPlay, 0);
}

TEST(SeekProtocol, NothingLoadedSeeksNothing) {
    FakeController c;
    c.myGLLayer->hasMovie = false;
    clickForwardMenu(c);
    EXPECT_TRUE(c.myGLLayer->seeks.empty());
    EXPECT_EQ(c.countPlay, 0);
    // No restoration was queued either; one without a matching seek would upset the count.
    EXPECT_EQ(c.clock.pending(), 0u);
}

TEST(FirstTick, ResumePositionRules) {
    const struct {
        double stored;
        bool hasEntry;
        double expectedSeek;  // negative: no seek
    } rows[] = {
        {42.0, true, 42.0},
        {99.75, true, 0.0},     // within 0.3 s of the end
        {-100.0, true, 0.0},    // none stored reads as 0
        {42.0, false, -1.0},    // no entry to resume
    };
    // isAutoPlayed is false in a new FakeController, so the single tick below is the first tick.
    // The fake's default duration of 100 s gives the label 00:01:40.
    for (const auto& row : rows) {
        FakeController c;
        c.entry.reOpenCTimeSec = row.stored;
        // The URL is what makes the entry one to resume. Without it the stored 42 is ignored and
        // the movie starts where the engine stands.
        if (row.hasEntry) c.entry.reOpenURL = QUrl::fromLocalFile("/movies/a.mkv");
        updateDataAboutMovieForFF(c);
        EXPECT_TRUE(c.isAutoPlayed);
        EXPECT_EQ(c.durationLabel, "00:01:40");
        EXPECT_DOUBLE_EQ(c.sliderMax, 100.0);
        if (row.expectedSeek < 0) {
            EXPECT_TRUE(c.myGLLayer->seeks.empty());
        } else {
            ASSERT_EQ(c.myGLLayer->seeks.size(), 1u) << row.stored;
            EXPECT_DOUBLE_EQ(c.myGLLayer->seeks[0].target, row.expectedSeek) << row.stored;
            // Already 1 without advancing the clock: the first tick's seek restarts the threads
            // within the same call and does not wait for a restoration.
            EXPECT_EQ(c.myGLLayer->restarts, 1);
        }
        // Holds for each row, so the movie starts whether or not there was a position to seek to.
        EXPECT_EQ(c.myGLLayer->rateValue, 1.0);
        EXPECT_EQ(c.playPauseButton, 1);
    }
}

TEST(FirstTick, WithoutAutomaticStartTheMovieWaits) {
    FakeController c;
    c.isAutomaticStartPlay = false;
    updateDataAboutMovieForFF(c);
    // The first tick counts as done although nothing started, so later ticks do not start the
    // movie after all.
    EXPECT_TRUE(c.isAutoPlayed);
    // Not even a pause is sent: the engine is left as it was loaded.
    EXPECT_TRUE(c.myGLLayer->rateCalls.empty());
    EXPECT_EQ(c.playPauseButton, 0);
}

TEST(PlayedMark, SetOnceAtNinetySixPercent) {
    FakeController c;
    startPlayingAt(c, 95.0, 100.0);
    // With 100 s, 96 percent is 96 s. Two ticks from 95 give 95.8; the next three give 96.2, 96.6
    // and 97.0, so the mark falls on the first of them and must not repeat on the others.
    runTicks(c, 2);  // 95.8
    EXPECT_EQ(c.playedMarks, 0);
    runTicks(c, 3);  // 97.0
    EXPECT_EQ(c.playedMarks, 1);
    // The fake's markCurrentEntryPlayed() just counts, so this flag was set by the timer's code.
    EXPECT_TRUE(c.entry.reOpenDone);
    runTicks(c, 2);
    EXPECT_EQ(c.playedMarks, 1);
}

TEST(EndOfMovie, StopsAtTheEndAndPlayStartsOver) {
    FakeController c;
    startPlayingAt(c, 98.0, 100.0);
    // Six ticks are 2.4 s, more than the 2 s left, so the engine's clock is held at 100 whatever
    // the rounding.
    runTicks(c, 6);  // reaches 100
    EXPECT_EQ(c.myGLLayer->rateValue, 0.0);
    EXPECT_EQ(c.playPauseButton, 0);
    EXPECT_TRUE(c.isEndForFF);
    EXPECT_EQ(c.playedMarks, 1);
    EXPECT_GE(c.followingEntries, 1);

    // togglePlayForFF() is called after the button has changed, so 1 here means "play", not
    // "playing until now".
    c.playPauseButton = 1;  // the button toggled itself
    EXPECT_TRUE(togglePlayForFF(c));
    // back() on an empty vector is undefined, so the test must stop here if no seek was made.
    ASSERT_FALSE(c.myGLLayer->seeks.empty());
    EXPECT_DOUBLE_EQ(c.myGLLayer->seeks.back().target, 0.0);
    // The rewind asks for ordinary playback from 0, where the seeks of the menu steps ask for one
    // frame.
    EXPECT_FALSE(c.myGLLayer->seeks.back().oneFrame);
    EXPECT_FALSE(c.isEndForFF);
    EXPECT_EQ(c.myGLLayer->rateValue, 1.0);
}

TEST(EndOfMovie, ACutShortFileEndsWhereItsDataEndsAnHourBeforeItsStatedEnd) {
    FakeController c;
    // 600 of 4000 s is 15 percent, far from both the played mark and the stated end, so
    // playedEverything is the one thing that can end this movie.
    startPlayingAt(c, 600.0, 4000.0);
    runTicks(c, 3);
    EXPECT_EQ(c.followingEntries, 0);  // the engine still has data: playing on
    c.myGLLayer->playedEverything = true;
    runTicks(c, 1);
    EXPECT_EQ(c.followingEntries, 1);
    EXPECT_TRUE(c.isEndForFF);
    EXPECT_EQ(c.playPauseButton, 0);
}

TEST(EndOfMovie, APausedCutShortFileDoesNotEnd) {
    FakeController c;
    startPlayingAt(c, 600.0, 4000.0);
    c.myGLLayer->rateValue = 0.0;
    c.playPauseButton = 0;
    // Having played all data does not end a movie at rate 0; otherwise pausing there would jump to
    // the following entry.
    c.myGLLayer->playedEverything = true;
    runTicks(c, 3);
    EXPECT_EQ(c.followingEntries, 0);
}

TEST(EndOfMovie, AClockFrozenThreeMinutesBeforeTheEndEndsTheMovie) {
    FakeController c;
    // 820 s of 1000 s: below the played mark and well before the end, so the standstill itself has
    // to be noticed.
    startPlayingAt(c, 1000.0 - 180.0, 1000.0);
    c.myGLLayer->rateValue = 1.0;
    // The engine's clock no longer moves though the movie "plays".
    auto frozenTick = [&c] {
        // Unlike runTicks(), this leaves out play(), so the rate stays 1.0 while the engine's
        // clock stands still.
        c.clock.advance(kTick);
        updateDataAboutMovieForFF(c);
    };
    // Five ticks in all: one to remember the position, three unchanged ones that are tolerated,
    // and a fourth that ends the movie.
    frozenTick();  // remembers the position
    for (int i = 0; i < 3; ++i) frozenTick();
    EXPECT_EQ(c.followingEntries, 0);
    frozenTick();  // the fourth unchanged tick
    EXPECT_EQ(c.followingEntries, 1);
    EXPECT_TRUE(c.isEndForFF);
    EXPECT_EQ(c.playPauseButton, 0);
}

// A file without a stored duration: the estimate (the largest time read) runs
// just ahead of the clock and never ends the movie; the clock stopping does.
TEST(EndOfMovie, WithoutAStoredDurationTheMovieEndsWhenItsClockStops) {
    FakeController c;
    startPlayingAt(c, 0.0, 0.2);
    c.myGLLayer->durationKnown = false;
    c.myGLLayer->realLength = 6.0;
    for (int i = 0; i < 10; ++i) {
        // Written before the tick plays its 0.4 s, so the timer reads a clock past the estimate:
        // on the first pass 0.4 against 0.2. Treating the estimate as a real end would stop the
        // movie there.
        c.myGLLayer->duration = c.myGLLayer->clock + 0.2;
        runTicks(c, 1);
    }
    EXPECT_EQ(c.followingEntries, 0);
    EXPECT_FALSE(c.isEndForFF);
    // The ten ticks above reached 4 s. About five more reach 6 s, and the rest see an unmoved
    // clock, enough for the four unchanged ticks that end a movie. The end must then be reported
    // once, not on each tick left.
    runTicks(c, 12);  // the clock stops at 6 s
    EXPECT_EQ(c.followingEntries, 1);
    EXPECT_TRUE(c.isEndForFF);
}

TEST(EndOfMovie, PausedNearTheEndIsNotAStall) {
    FakeController c;
    startPlayingAt(c, 900.0, 1000.0);
    c.myGLLayer->rateValue = 0.0;
    c.playPauseButton = 0;
    // The clock stands still for 20 ticks, five times what ends a playing movie, but at rate 0
    // that is expected.
    runTicks(c, 20);
    EXPECT_EQ(c.followingEntries, 0);
    EXPECT_FALSE(c.isEndForFF);
}

TEST(Pointer, AStillPointerHidesAfterEightTicksWhilePlaying) {
    FakeController c;
    startPlayingAt(c, 10.0, 1000.0);
    c.controlBarShown = true;
    // The fake's pointer rests at 500, 500 while oldPoint starts at 0, 0, so this tick sees a
    // difference and starts the count from zero.
    runTicks(c, 1);  // the pointer's first position counts as a move
    runTicks(c, 7);
    EXPECT_EQ(c.pointerHides, 0);
    EXPECT_TRUE(c.controlBarShown);
    runTicks(c, 1);  // 8 unmoved ticks: 3.2 s
    EXPECT_EQ(c.pointerHides, 1);
    EXPECT_TRUE(c.isHiddenOfMousePointer);
    EXPECT_FALSE(c.controlBarShown);
    // The pointer is already hidden, so the further still ticks must not ask again.
    runTicks(c, 5);
    EXPECT_EQ(c.pointerHides, 1);
}

TEST(Pointer, RestingOnTheControlBarKeepsBarAndPointer) {
    FakeController c;
    startPlayingAt(c, 10.0, 1000.0);
    c.controlBarShown = true;
    c.pointerOnControlBar = true;
    // More than twice the eight still ticks that would hide the pointer elsewhere.
    runTicks(c, 20);
    EXPECT_TRUE(c.controlBarShown);
    EXPECT_EQ(c.pointerHides, 0);
    c.pointerOnControlBar = false;  // the pointer left the bar (a move counts anew)
    c.pointer = {640, 300};
    // One tick notices the move and restarts the count, then eight still ones hide both. The new
    // position is above the bottom strip, so it does not bring the bar back.
    runTicks(c, 1 + 8);
    EXPECT_FALSE(c.controlBarShown);
    EXPECT_EQ(c.pointerHides, 1);
}

TEST(Pointer, StaysWhileAMessageIsPendingOrTheTitleBarShows) {
    FakeController pending;
    startPlayingAt(pending, 10.0, 1000.0);
    // A pending key message keeps the pointer visible for as long as it lasts.
    pending.keyCountClick = 1;
    runTicks(pending, 20);
    EXPECT_EQ(pending.pointerHides, 0);

    FakeController titled;
    startPlayingAt(titled, 10.0, 1000.0);
    // The title bar protects the pointer but not the control bar, so the two are hidden by
    // separate conditions.
    titled.titleBarShown = true;
    titled.controlBarShown = true;
    runTicks(titled, 20);
    EXPECT_EQ(titled.pointerHides, 0);
    EXPECT_FALSE(titled.controlBarShown);  // the bar still goes

    FakeController paused;
    startPlayingAt(paused, 10.0, 1000.0);
    paused.myGLLayer->rateValue = 0.0;
    runTicks(paused, 20);
    EXPECT_EQ(paused.pointerHides, 0);
}

TEST(Pointer, MovingIntoTheBottomStripRevealsTheControlBar) {
    FakeController c;
    startPlayingAt(c, 10.0, 1000.0);
    // Uses up the move from the pointer's first position, so that the steps below are judged by
    // their own coordinates.
    runTicks(c, 1);
    c.pointer = {640, 56};  // just above the strip
    runTicks(c, 1);
    EXPECT_FALSE(c.controlBarShown);
    // The strip's upper edge is inside it: y 55 reveals the bar, 56 does not.
    c.pointer = {640, 55};
    runTicks(c, 1);
    EXPECT_TRUE(c.controlBarShown);
    // Three ticks from 10 s give 11.2 s. The label is filled on the same tick that reveals the
    // bar, so the bar does not appear with an old time.
    EXPECT_EQ(c.currentLabel, "00:00:11");
    c.controlBarShown = false;
    // Low enough for the strip, but the strip is 1280 wide and starts at 0, so x 1281 misses it.
    c.pointer = {1281, 10};  // right of the window
    runTicks(c, 1);
    EXPECT_FALSE(c.controlBarShown);
}

TEST(SleepPrevention, TakenWithinTwentySecondsOfPlayingReleasedWhenPaused) {
    FakeController c;
    startPlayingAt(c, 10.0, 1000.0);
    // 49 ticks are 19.6 s, just short of the interval; one more makes 20 s.
    runTicks(c, 49);
    EXPECT_EQ(c.assertionsTaken, 0);
    runTicks(c, 1);  // 20 s
    EXPECT_EQ(c.assertionsTaken, 1);
    EXPECT_TRUE(c.isPreventingSleep);
    // The next interval passes with sleep already prevented, so no second assertion may be taken;
    // it would have no matching release.
    runTicks(c, 50);
    EXPECT_EQ(c.assertionsTaken, 1);
    c.myGLLayer->setRate(0.0);
    // Releasing waits for the same interval as taking, so the pause needs up to 20 s of ticks
    // before it shows.
    runTicks(c, 50);
    EXPECT_EQ(c.assertionsReleased, 1);
    EXPECT_FALSE(c.isPreventingSleep);
}

TEST(ControlBar, SkippingAndTimestampMarks) {
    FakeController c;
    startPlayingAt(c, 10.0, 1000.0);
    c.controlBarShown = true;
    c.h264Label = "H.264";
    c.myGLLayer->skipping = true;
    c.myGLLayer->messPTS = 1;
    // A mark is one dot added to the label that is already there, and it is refreshed while the
    // control bar is shown.
    runTicks(c, 1);
    EXPECT_EQ(c.decodingLabel, "FF.");
    EXPECT_EQ(c.h264Label, "H.264.");
    c.myGLLayer->skipping = false;
    c.myGLLayer->messPTS = 0;
    // Both marks are taken off again and the texts return to what they were before, with no dot
    // left behind.
    runTicks(c, 1);
    EXPECT_EQ(c.decodingLabel, "FF");
    EXPECT_FALSE(c.isAlarmedSkippingOnFF);
    EXPECT_EQ(c.h264Label, "H.264");
}

TEST(ControlBar, TheSkippingMarkNeverTurnsNativeModesLabelIntoFF) {
    FakeController c;
    startPlayingAt(c, 10.0, 1000.0);
    c.controlBarShown = true;
    c.myGLLayer->skipping = true;
    runTicks(c, 1);
    ASSERT_EQ(c.decodingLabel, "FF.");
    c.decodingLabel = "NT";  // the switch to native mode relabels
    c.myGLLayer->skipping = false;
    // The alarm from FF mode is still set here. Clearing it must reset the flag but may take off
    // the dot only where there is one; writing "FF" back would relabel native mode.
    runTicks(c, 1);
    EXPECT_EQ(c.decodingLabel, "NT");
    EXPECT_FALSE(c.isAlarmedSkippingOnFF);
}

TEST(Volume, MenuStepsStoreAndShowMuteDoesNeither) {
    FakeController c;
    startPlayingAt(c, 10.0);
    // Close enough to the top that one step would pass 5.0, so the value is capped there, and the
    // message at that volume reads 100.
    c.volumeSlider = 4.95f;
    stepVolume(c, true);
    EXPECT_FLOAT_EQ(c.volumeSlider, 5.0f);
    EXPECT_FLOAT_EQ(c.storedVolumeValue, 5.0f);
    EXPECT_FLOAT_EQ(c.myGLLayer->volume, 5.0f);
    EXPECT_EQ(c.messages.last(), "100");

    c.volumeSlider = 1.3f;
    c.storedVolumeValue = 1.3f;
    c.messages.clear();
    // Mute changes the engine's volume alone. The stored value and the slider keep 1.3, which is
    // what the second click goes back to.
    clickMuteButton(c);
    EXPECT_FLOAT_EQ(c.myGLLayer->volume, 0.0f);
    EXPECT_FLOAT_EQ(c.storedVolumeValue, 1.3f);
    clickMuteButton(c);
    EXPECT_FLOAT_EQ(c.myGLLayer->volume, 1.3f);
    EXPECT_TRUE(c.messages.isEmpty());

    // The slider's value is rounded to one decimal, 2.26 to 2.3, and the rounded value goes both
    // to the slider and to the store.
    c.volumeSlider = 2.26f;
    clickVolumeSlider(c);
    EXPECT_NEAR(c.volumeSlider, 2.3f, 1e-6);
    EXPECT_NEAR(c.storedVolumeValue, 2.3f, 1e-6);
}

}  // namespace
