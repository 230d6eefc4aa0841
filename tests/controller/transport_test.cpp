// The transport and the movie tick against a fake player and a manual clock:
// the seek protocol's single pause and resume, the first tick's resume and
// auto start, the played mark, end and stall detection, the idle pointer, the
// control-bar reveal, display-sleep prevention, the volume controls, and what
// differs for a player that pauses itself at its end (native mode).
#include "tests/controller/fake_playback.h"

#include <gtest/gtest.h>

namespace {

// Clicks and ticks a Transport and reads the effects from the fake player, view and environment
// around it. startPlayingAt writes a playing state straight into the fakes, and runTicks then
// moves the player and the manual clock together and calls the movie tick. Delayed work, such as
// resuming after a seek, waits on the manual clock and runs when a test advances it, so the order
// of events is exact. Counts kept between ticks would leak from case to case, so each one builds a
// fresh fixture.
constexpr double kTick = 0.4;

// A movie loaded and playing at `position`, past its first tick.
void startPlayingAt(TransportFixture& c, double position, double duration = 100.0) {
    c.player.durationValue = duration;
    c.player.clock = position;
    // Set as a field, not through setRate, so that rateCalls stays empty and later holds just the
    // calls made after this point.
    c.player.rateValue = 1.0;
    c.view.playPauseButton = 1;
    c.view.sliderMax = duration;
    // Marks the first tick as done; otherwise the next tick would resume the stored position and
    // start the movie itself.
    c.env.isAutoPlayed = true;
}

// Lets the player play and the timer tick for `ticks` ticks.
void runTicks(TransportFixture& c, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        // The player moves before the tick looks at it, so the tick sees the new position: two
        // ticks from 95.0 end at 95.8. Advancing the clock also runs any restoration that has
        // fallen due before the tick.
        c.player.play(kTick);
        c.clock.advance(kTick);
        c.transport.updateDataAboutMovie();
    }
}

TEST(SeekProtocol, ThreeRapidForwardsPauseOnceAndResumeOnceAfterTheLast) {
    TransportFixture c;
    startPlayingAt(c, 50.0);
    c.transport.clickForwardMenu();
    // The presses come at 0, 0.04 and 0.08 s, so their restorations fall due at 0.10, 0.14 and
    // 0.18 s.
    c.clock.advance(0.04);
    c.transport.clickForwardMenu();
    c.clock.advance(0.04);
    c.transport.clickForwardMenu();
    // Only the first press pauses. The later ones find the player already paused by the seek and
    // must not pause it again.
    EXPECT_EQ(c.player.rateCalls, std::vector<double>{0.0});
    // Each press adds one; the player resumes when the count is back at 0, not at the first
    // restoration.
    EXPECT_EQ(c.transport.pendingRestorations(), 3);
    EXPECT_DOUBLE_EQ(c.player.clock, 59.0);
    EXPECT_EQ(c.view.currentLabel, "00:00:59");
    EXPECT_EQ(c.env.messages, (QStringList{"00:00:53", "00:00:56", "00:00:59"}));
    EXPECT_EQ(c.env.sortedIdxResets, 3);

    // The clock now stands at 0.179 s.
    c.clock.advance(0.099);  // the first two restorations ran, the last is pending
    EXPECT_EQ(c.player.rateCalls, std::vector<double>{0.0});
    EXPECT_EQ(c.player.restarts, 0);
    c.clock.advance(0.002);  // 0.1 s after the third press
    EXPECT_EQ(c.player.rateCalls, (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(c.player.restarts, 1);
    EXPECT_EQ(c.transport.pendingRestorations(), 0);
    // 59 s of 100.
    EXPECT_DOUBLE_EQ(c.transport.currentPlayPercentage(), 0.59);
}

// A multi-rate play resumes at its own rate after the seeks.
TEST(SeekProtocol, TheRestorationResumesTheRateBeforeTheBurst) {
    TransportFixture c;
    startPlayingAt(c, 50.0);
    c.player.rateValue = 2.5;
    c.transport.seekStepBy(-10.0);
    // The rate is already 0 when this second seek starts. Had it remembered the rate afresh, the
    // movie would stay paused; the 2.5 from before the first seek has to survive.
    c.transport.seekStepBy(-10.0);
    c.clock.advance(0.2);
    EXPECT_EQ(c.player.rateCalls, (std::vector<double>{0.0, 2.5}));
    EXPECT_DOUBLE_EQ(c.player.clock, 30.0);
}

TEST(SeekProtocol, TheTimerStandsStillWhileASeekSettles) {
    TransportFixture c;
    startPlayingAt(c, 50.0);
    c.view.controlBarShown = true;
    c.transport.clickBackwardMenu();
    c.player.clock = 80.0;  // whatever the player says meanwhile is not shown
    // While a restoration is pending the tick leaves the slider at the seek's target, 50 - 3 = 47,
    // so it does not jump about under the user.
    c.transport.updateDataAboutMovie();
    EXPECT_DOUBLE_EQ(c.view.sliderValue, 47.0);
    // The restoration runs and the count returns to 0, so the next tick follows the player again.
    c.clock.advance(0.1);
    c.transport.updateDataAboutMovie();
    EXPECT_DOUBLE_EQ(c.view.sliderValue, 80.0);
}

TEST(SeekProtocol, TargetsAndPrecisionOfEachInput) {
    const struct {
        double position;
        // A pointer to the member function to call, so that one loop can drive every input.
        void (Transport::*action)();
        double target;
        // The menu items seek exactly, while the slider trades precision for speed.
        SeekPrecision precision;
    } rows[] = {
        {99.0, &Transport::clickForwardMenu, 100.0, SeekPrecision::exact},
        {2.0, &Transport::clickBackwardMenu, 0.0, SeekPrecision::exact},
        {90.0, &Transport::clickSkipForwardMenu, 95.0, SeekPrecision::exact},  // 25 s step passes the end
        {10.0, &Transport::clickSkipForwardMenu, 35.0, SeekPrecision::exact},
        {80.0, &Transport::clickForwardMoreMenu, 100.0, SeekPrecision::exact},  // kept within the movie
        {20.0, &Transport::clickBackwardMoreMenu, 0.0, SeekPrecision::exact},
        {50.0, &Transport::clickTimeSlider, 70.0, SeekPrecision::fast},  // the slider stands at 70
    };
    for (const auto& row : rows) {
        TransportFixture c;
        // The duration is the default 100 s, which is where the targets 100 and 95 come from: 90 +
        // 25 would be 115 and lands 5 s before the end.
        startPlayingAt(c, row.position);
        // Set for every row, though it matters only to clickTimeSlider, which takes its target
        // from here.
        c.view.sliderValue = 70.0;
        (c.transport.*row.action)();
        ASSERT_EQ(c.player.seeks.size(), 1u) << row.position;
        EXPECT_DOUBLE_EQ(c.player.seeks[0].target, row.target) << row.position;
        EXPECT_EQ(c.player.seeks[0].precision, row.precision) << row.position;
    }
}

TEST(SeekProtocol, SliderSeekWhilePausedRestartsThreadsButStaysPaused) {
    TransportFixture c;
    startPlayingAt(c, 10.0);
    c.player.rateValue = 0.0;
    c.view.playPauseButton = 0;
    c.view.sliderValue = 70.0;
    c.env.isFileListShown = true;
    c.transport.clickTimeSlider();
    EXPECT_DOUBLE_EQ(c.transport.currentPlayPercentage(), 0.7);
    // Dragging shows no time message, unlike the menu seeks, and takes down the one that may be
    // showing.
    EXPECT_TRUE(c.env.messages.isEmpty());
    EXPECT_EQ(c.env.messageHides, 1);
    EXPECT_EQ(c.env.rowUpdates, QStringList{"reuse"});
    // For a paused player the restoration is due at once, not after 0.1 s, but still not inside
    // the click itself.
    c.clock.advance(0.0);  // the next run-loop turn
    EXPECT_EQ(c.player.restarts, 1);
    // The threads are restarted so that the seek can take effect, yet the rate remains what it was
    // before, 0.
    EXPECT_EQ(c.player.rateValue, 0.0);
    EXPECT_EQ(c.transport.pendingRestorations(), 0);
}

// The restoration is already scheduled when the movie goes. It must not restart a player without a
// movie, but it still has to count itself off: a count left above 0 would keep later ticks from
// updating anything.
TEST(SeekProtocol, ARestorationAfterTheMovieWentAwayLeavesThePlayerAlone) {
    TransportFixture c;
    startPlayingAt(c, 10.0);
    c.transport.clickForwardMenu();
    c.player.hasMovie = false;  // a new load cleaned the player meanwhile
    c.clock.advance(0.1);
    EXPECT_EQ(c.player.restarts, 0);
    EXPECT_EQ(c.transport.pendingRestorations(), 0);
}

TEST(SeekProtocol, NothingLoadedSeeksNothing) {
    TransportFixture c;
    c.player.hasMovie = false;
    c.transport.clickForwardMenu();
    c.transport.clickTimeSlider();
    EXPECT_TRUE(c.player.seeks.empty());
    EXPECT_EQ(c.transport.pendingRestorations(), 0);
    // Nothing was put on the clock either, so no restoration can fire later for a seek that never
    // happened.
    EXPECT_EQ(c.clock.pending(), 0u);
    EXPECT_TRUE(c.env.messages.isEmpty());
}

TEST(PlayPause, TheMenuTogglesShowsTheStateAndTheButtonFollows) {
    TransportFixture c;
    startPlayingAt(c, 10.0);
    c.transport.clickPlayPauseMenu();
    EXPECT_EQ(c.player.rateValue, 0.0);
    EXPECT_EQ(c.view.playPauseButton, 0);
    c.transport.clickPlayPauseMenu();
    EXPECT_EQ(c.player.rateValue, 1.0);
    EXPECT_EQ(c.view.playPauseButton, 1);
    EXPECT_EQ(c.env.messages.size(), 2);
    // 10 s of 100 is far from the end, so playing again continues from there without a rewind.
    EXPECT_EQ(c.player.rewinds, 0);
}

TEST(PlayPause, WithNothingLoadedTheEntryReopens) {
    TransportFixture c;
    c.player.hasMovie = false;
    // A click turns the button on before the handler runs. As nothing is playing yet, the handler
    // has to turn it off again while it asks for the entry to be re-opened.
    c.view.playPauseButton = 1;  // the button toggled itself
    c.transport.clickPlayPauseButton();
    EXPECT_EQ(c.env.reOpens, 1);
    EXPECT_EQ(c.view.playPauseButton, 0);
    EXPECT_TRUE(c.player.rateCalls.empty());
}

// A native item without tracks cannot start: the button goes back, nothing is said.
TEST(PlayPause, AMovieThatCannotStartLeavesTheButtonOff) {
    TransportFixture c;
    startPlayingAt(c, 10.0);
    c.player.rateValue = 0.0;
    // Both the button and the menu item have to be stopped by this, without a call to the player's
    // rate.
    c.player.hasTracks = false;
    c.view.playPauseButton = 1;
    c.transport.clickPlayPauseButton();
    EXPECT_EQ(c.view.playPauseButton, 0);
    c.transport.clickPlayPauseMenu();
    EXPECT_TRUE(c.player.rateCalls.empty());
    EXPECT_TRUE(c.env.messages.isEmpty());
}

TEST(PlayPause, ARightClickRateIsAMultiRatePlayUntilPlayPause) {
    TransportFixture c;
    startPlayingAt(c, 10.0);
    EXPECT_TRUE(c.transport.setRate(2.5f, true));
    EXPECT_EQ(c.player.rateValue, 2.5);
    EXPECT_TRUE(c.transport.isMultiPlay());
    c.transport.clickPlayPauseMenu();
    EXPECT_FALSE(c.transport.isMultiPlay());
    EXPECT_EQ(c.player.rateValue, 0.0);

    // A refused rate returns false and leaves everything as it was: the player paused, the button
    // off and no multi-rate play begun.
    EXPECT_FALSE(c.transport.setRate(-0.5f, true));  // this player cannot play backwards
    EXPECT_EQ(c.player.rateValue, 0.0);
    EXPECT_EQ(c.view.playPauseButton, 0);
    EXPECT_FALSE(c.transport.isMultiPlay());
    // The same request passes once the player says it can play backwards, so the refusal came from
    // the player's ability and not from the sign of the rate.
    c.player.backwards = true;
    EXPECT_TRUE(c.transport.setRate(-0.5f, true));
    EXPECT_EQ(c.player.rateValue, -0.5);
}

// A multi-rate play that the player ended by pausing turns the button off at the next tick.
TEST(PlayPause, APausedMultiRatePlayTurnsTheButtonOff) {
    TransportFixture c;
    startPlayingAt(c, 10.0);
    ASSERT_TRUE(c.transport.setRate(2.0f, true));
    // Written to the field to imitate a player that pauses by itself; the transport learns of it
    // only at the tick.
    c.player.rateValue = 0.0;
    c.transport.updateDataAboutMovie();
    EXPECT_EQ(c.view.playPauseButton, 0);
    EXPECT_FALSE(c.transport.isMultiPlay());
}

TEST(FirstTick, ResumePositionRules) {
    const struct {
        double stored;
        bool hasEntry;
        // A negative value here means that no seek is expected, which is not the same as a seek to
        // 0.
        double expectedSeek;  // negative: no seek
    } rows[] = {
        {42.0, true, 42.0},
        {99.75, true, 0.0},   // within 0.3 s of the end
        {-100.0, true, 0.0},  // none stored reads as 0
        {42.0, false, -1.0},  // no entry to resume
    };
    for (const auto& row : rows) {
        TransportFixture c;
        // startPlayingAt is not used, so isAutoPlayed is still false and the tick below is the
        // first one.
        c.env.reOpenCTimeSec = row.stored;
        c.env.hasEntry = row.hasEntry;
        c.transport.updateDataAboutMovie();
        EXPECT_TRUE(c.env.isAutoPlayed);
        EXPECT_EQ(c.view.durationLabel, "00:01:40");
        EXPECT_DOUBLE_EQ(c.view.sliderMax, 100.0);
        // The -100 of a movie without a stored position must be replaced, so that no negative time
        // stays behind in the entry.
        EXPECT_GE(c.env.reOpenCTimeSec, 0.0) << row.stored;
        if (row.expectedSeek < 0) {
            EXPECT_TRUE(c.player.seeks.empty());
        } else {
            ASSERT_EQ(c.player.seeks.size(), 1u) << row.stored;
            EXPECT_DOUBLE_EQ(c.player.seeks[0].target, row.expectedSeek) << row.stored;
            // A resume seek goes with one restart of the player.
            EXPECT_EQ(c.player.restarts, 1);
        }
        EXPECT_EQ(c.player.rateValue, 1.0);
        EXPECT_EQ(c.view.playPauseButton, 1);
    }
}

// The first tick still counts as done, so a later tick does not try to start the movie again; just
// the play itself is left to the user.
TEST(FirstTick, WithoutAutomaticStartTheMovieWaits) {
    TransportFixture c;
    c.env.isAutomaticStartPlay = false;
    c.transport.updateDataAboutMovie();
    EXPECT_TRUE(c.env.isAutoPlayed);
    EXPECT_TRUE(c.player.rateCalls.empty());
    EXPECT_EQ(c.view.playPauseButton, 0);
}

// 95.0 plus two ticks is 95.8, below the mark. The next tick reaches 96.2 and sets it, and the
// ticks after that must not set it again.
TEST(PlayedMark, SetOnceAtNinetySixPercent) {
    TransportFixture c;
    startPlayingAt(c, 95.0, 100.0);
    runTicks(c, 2);  // 95.8
    EXPECT_EQ(c.playedMarks, 0);
    runTicks(c, 3);  // 97.0
    EXPECT_EQ(c.playedMarks, 1);
    runTicks(c, 2);
    EXPECT_EQ(c.playedMarks, 1);
}

TEST(Progress, TheRowOfAPlayingMovieIsRedrawnFromTheCache) {
    TransportFixture c;
    startPlayingAt(c, 10.0, 1000.0);
    c.env.isFileListShown = true;
    runTicks(c, 2);
    EXPECT_EQ(c.env.rowUpdates, (QStringList{"reuse", "reuse"}));
    c.player.rateValue = 0.0;
    // A tick while paused redraws no row, but drops the reused rows once. The position stays at
    // 10.8 s of 1000, hence 0.0108.
    runTicks(c, 1);
    EXPECT_EQ(c.env.rowUpdates.size(), 2);
    EXPECT_EQ(c.env.reusedRowsForgotten, 1);
    EXPECT_NEAR(c.transport.currentPlayPercentage(), 0.0108, 1e-9);
}

// 98 s plus six ticks of 0.4 s passes the end at 100. The stop, the button and the played mark
// follow from the ticks alone, without a click.
TEST(EndOfMovie, StopsAtTheEndAndPlayStartsOver) {
    TransportFixture c;
    startPlayingAt(c, 98.0, 100.0);
    runTicks(c, 6);  // reaches 100
    EXPECT_EQ(c.player.stopsAtEnd, 1);
    EXPECT_EQ(c.player.rateValue, 0.0);
    EXPECT_EQ(c.view.playPauseButton, 0);
    EXPECT_TRUE(c.transport.hasStoppedAtEnd());
    EXPECT_EQ(c.playedMarks, 1);
    // At least one, as this test does not fix how often the following entry is asked for.
    EXPECT_GE(c.followingEntries, 1);

    c.view.playPauseButton = 1;  // the button toggled itself
    c.transport.clickPlayPauseButton();
    // Play after the stop rewinds first and clears the flag; otherwise the movie would start at
    // its last moment and stop again.
    EXPECT_EQ(c.player.rewinds, 1);
    EXPECT_DOUBLE_EQ(c.player.clock, 0.0);
    EXPECT_FALSE(c.transport.hasStoppedAtEnd());
    EXPECT_EQ(c.player.rateValue, 1.0);
    EXPECT_EQ(c.view.playPauseButton, 1);
}

// 600 s of 4000 is far outside the last four minutes, so neither the position nor the stall rule
// can end this movie. What ends it is the player saying that it has played everything it has.
TEST(EndOfMovie, ACutShortFileEndsWhereItsDataEndsAnHourBeforeItsStatedEnd) {
    TransportFixture c;
    startPlayingAt(c, 600.0, 4000.0);
    runTicks(c, 3);
    EXPECT_EQ(c.followingEntries, 0);  // the player still has data: playing on
    c.player.playedEverything = true;
    runTicks(c, 1);
    EXPECT_EQ(c.followingEntries, 1);
    EXPECT_TRUE(c.transport.hasStoppedAtEnd());
    EXPECT_EQ(c.view.playPauseButton, 0);
}

// The same player state without playing: the user paused it, so it must not move on to the next
// entry.
TEST(EndOfMovie, APausedCutShortFileDoesNotEnd) {
    TransportFixture c;
    startPlayingAt(c, 600.0, 4000.0);
    c.player.rateValue = 0.0;
    c.view.playPauseButton = 0;
    c.player.playedEverything = true;
    runTicks(c, 3);
    EXPECT_EQ(c.followingEntries, 0);
}

TEST(EndOfMovie, AClockFrozenThreeMinutesBeforeTheEndEndsTheMovie) {
    TransportFixture c;
    startPlayingAt(c, 1000.0 - 180.0, 1000.0);
    // The player's clock no longer moves though the movie "plays".
    auto frozenTick = [&c] {
        // Time passes but player.play is not called, so the position stays at 820 s of 1000, 180 s
        // before the end.
        c.clock.advance(kTick);
        c.transport.updateDataAboutMovie();
    };
    // The position differs from the one the transport starts with, so this tick counts as a move
    // and the four unchanged ones begin after it.
    frozenTick();  // remembers the position
    for (int i = 0; i < 3; ++i) frozenTick();
    EXPECT_EQ(c.followingEntries, 0);
    frozenTick();  // the fourth unchanged tick
    EXPECT_EQ(c.followingEntries, 1);
    EXPECT_TRUE(c.transport.hasStoppedAtEnd());
    EXPECT_EQ(c.view.playPauseButton, 0);
}

// A file without a stored duration: the estimate (the largest time read) runs
// just ahead of the clock and never ends the movie; the clock stopping does.
TEST(EndOfMovie, WithoutAStoredDurationTheMovieEndsWhenItsClockStops) {
    TransportFixture c;
    startPlayingAt(c, 0.0, 0.2);
    c.player.durationKnown = false;
    c.player.realLength = 6.0;
    for (int i = 0; i < 10; ++i) {
        // The estimate follows the clock. Ten ticks take the movie to about 4 s, still short of
        // its real 6 s, and being close to the estimate must not count as the end.
        c.player.durationValue = c.player.clock + 0.2;
        runTicks(c, 1);
    }
    EXPECT_EQ(c.followingEntries, 0);
    EXPECT_FALSE(c.transport.hasStoppedAtEnd());
    // About five ticks reach 6 s; the rest find the clock standing still, which is more than the
    // four the stall rule needs.
    runTicks(c, 12);  // the clock stops at 6 s
    EXPECT_EQ(c.followingEntries, 1);
    EXPECT_TRUE(c.transport.hasStoppedAtEnd());
}

// 900 of 1000 s is within the last four minutes and the clock stands still for 20 ticks, but a
// paused movie is meant to stand still.
TEST(EndOfMovie, PausedNearTheEndIsNotAStall) {
    TransportFixture c;
    startPlayingAt(c, 900.0, 1000.0);
    c.player.rateValue = 0.0;
    c.view.playPauseButton = 0;
    runTicks(c, 20);
    EXPECT_EQ(c.followingEntries, 0);
    EXPECT_FALSE(c.transport.hasStoppedAtEnd());
}

TEST(EndOfMovie, AFreshLoadForgetsTheStopAtTheEnd) {
    TransportFixture c;
    startPlayingAt(c, 99.0, 100.0);
    runTicks(c, 4);
    ASSERT_TRUE(c.transport.hasStoppedAtEnd());
    // Without this the flag of the old movie would carry over, and the first play of the next one
    // would start from zero.
    c.transport.forgetEndOfMovie();
    EXPECT_FALSE(c.transport.hasStoppedAtEnd());
}

// The native player pauses by itself at its end: the button follows once the
// clock has reached the duration, and play starts over from the beginning.
TEST(EndOfMovie, APlayerThatPausesItselfEndsAtItsDuration) {
    TransportFixture c;
    c.player.pausesItself = true;
    startPlayingAt(c, 59.0, 60.0);
    // The clock is at 59.8, within 0.3 s of the end. For a player that pauses itself this is not
    // yet the end, or its last moments would be cut off.
    runTicks(c, 2);
    EXPECT_EQ(c.followingEntries, 0);
    runTicks(c, 1);  // 60.2 clamps to 60: the player pauses
    EXPECT_EQ(c.followingEntries, 1);
    EXPECT_EQ(c.player.stopsAtEnd, 1);
    EXPECT_EQ(c.view.playPauseButton, 0);
    EXPECT_EQ(c.playedMarks, 1);

    c.view.playPauseButton = 1;
    c.transport.clickPlayPauseButton();
    EXPECT_DOUBLE_EQ(c.player.clock, 0.0);
    EXPECT_EQ(c.player.rateValue, 1.0);
}

// With position and duration both 0, the clock has formally reached the duration and the player is
// paused. An unknown duration must not be read as an end.
TEST(EndOfMovie, APlayerThatPausesItselfWithAnUnknownDurationDoesNotEnd) {
    TransportFixture c;
    c.player.pausesItself = true;
    startPlayingAt(c, 0.0, 0.0);
    c.player.rateValue = 0.0;
    runTicks(c, 3);
    EXPECT_EQ(c.followingEntries, 0);
}

TEST(Pointer, AStillPointerHidesAfterEightTicksWhilePlaying) {
    TransportFixture c;
    startPlayingAt(c, 10.0, 1000.0);
    c.view.controlBarShown = true;
    runTicks(c, 1);  // the pointer's first position counts as a move
    // Seven unmoved ticks so far, one short of the limit.
    runTicks(c, 7);
    EXPECT_EQ(c.env.pointerHides, 0);
    EXPECT_TRUE(c.view.controlBarShown);
    runTicks(c, 1);  // 8 unmoved ticks: 3.2 s
    EXPECT_EQ(c.env.pointerHides, 1);
    EXPECT_TRUE(c.env.isHiddenOfMousePointer);
    EXPECT_FALSE(c.view.controlBarShown);
    // The pointer is already hidden, so further still ticks must not hide it a second time.
    runTicks(c, 5);
    EXPECT_EQ(c.env.pointerHides, 1);
    c.env.pointer = {600, 500};  // a move shows it again
    runTicks(c, 1);
    EXPECT_FALSE(c.env.isHiddenOfMousePointer);
}

TEST(Pointer, RestingOnTheControlBarKeepsBarAndPointer) {
    TransportFixture c;
    startPlayingAt(c, 10.0, 1000.0);
    c.view.controlBarShown = true;
    c.env.pointerOnControlBar = true;
    runTicks(c, 20);
    EXPECT_TRUE(c.view.controlBarShown);
    EXPECT_EQ(c.env.pointerHides, 0);
    // The count starts again from the move: one tick sees the new position and eight more find it
    // unchanged.
    c.env.pointerOnControlBar = false;  // the pointer left the bar (a move counts anew)
    c.env.pointer = {640, 300};
    runTicks(c, 1 + 8);
    EXPECT_FALSE(c.view.controlBarShown);
    EXPECT_EQ(c.env.pointerHides, 1);
}

// Three separate reasons to keep the pointer, each in its own fixture so that none hides the
// effect of another: a pending message, a visible title bar and a paused movie.
TEST(Pointer, StaysWhileAMessageIsPendingOrTheTitleBarShows) {
    TransportFixture pending;
    startPlayingAt(pending, 10.0, 1000.0);
    pending.env.keyMessagePending = true;
    runTicks(pending, 20);
    EXPECT_EQ(pending.env.pointerHides, 0);

    TransportFixture titled;
    startPlayingAt(titled, 10.0, 1000.0);
    titled.view.titleBarShown = true;
    titled.view.controlBarShown = true;
    runTicks(titled, 20);
    EXPECT_EQ(titled.env.pointerHides, 0);
    EXPECT_FALSE(titled.view.controlBarShown);  // the bar still goes

    TransportFixture paused;
    startPlayingAt(paused, 10.0, 1000.0);
    paused.player.rateValue = 0.0;
    runTicks(paused, 20);
    EXPECT_EQ(paused.env.pointerHides, 0);
}

// Heights are measured from the bottom edge, so 55 is the last position inside the strip and 56 is
// already above it. The pointer also has to be within the window's width.
TEST(Pointer, MovingIntoTheBottomStripRevealsTheControlBar) {
    TransportFixture c;
    startPlayingAt(c, 10.0, 1000.0);
    runTicks(c, 1);
    c.env.pointer = {640, 56};  // just above the strip
    runTicks(c, 1);
    EXPECT_FALSE(c.view.controlBarShown);
    c.env.pointer = {640, 55};
    runTicks(c, 1);
    EXPECT_TRUE(c.view.controlBarShown);
    // The bar comes up with the time already written: 10 s plus three ticks is 11.2, shown cut to
    // 11.
    EXPECT_EQ(c.view.currentLabel, "00:00:11");
    c.view.controlBarShown = false;
    c.env.pointer = {1281, 10};  // right of the window
    runTicks(c, 1);
    EXPECT_FALSE(c.view.controlBarShown);
}

// 50 ticks of 0.4 s make 20 s, and the assertion is taken at the 50th. Another 50 ticks of playing
// must not take a second one, since a single release has to be enough after the pause.
TEST(SleepPrevention, TakenWithinTwentySecondsOfPlayingReleasedWhenPaused) {
    TransportFixture c;
    startPlayingAt(c, 10.0, 1000.0);
    runTicks(c, 49);
    EXPECT_EQ(c.env.assertionsTaken, 0);
    runTicks(c, 1);  // 20 s
    EXPECT_EQ(c.env.assertionsTaken, 1);
    EXPECT_TRUE(c.env.isPreventingSleep);
    runTicks(c, 50);
    EXPECT_EQ(c.env.assertionsTaken, 1);
    c.player.setRate(0.0);
    runTicks(c, 50);
    EXPECT_EQ(c.env.assertionsReleased, 1);
    EXPECT_FALSE(c.env.isPreventingSleep);
}

// Each condition adds a dot to its own label, skipping to the decoding label and bad timestamps to
// the H.264 one, and the dot goes again when the condition does.
TEST(ControlBar, SkippingAndTimestampMarks) {
    TransportFixture c;
    startPlayingAt(c, 10.0, 1000.0);
    c.view.controlBarShown = true;
    c.view.h264Label = "H.264";
    c.player.skipping = true;
    c.player.messPTS = 1;
    runTicks(c, 1);
    EXPECT_EQ(c.view.decodingLabel, "FF.");
    EXPECT_EQ(c.view.h264Label, "H.264.");
    c.player.skipping = false;
    c.player.messPTS = 0;
    runTicks(c, 1);
    EXPECT_EQ(c.view.decodingLabel, "FF");
    EXPECT_EQ(c.view.h264Label, "H.264");
}

TEST(ControlBar, TheSkippingMarkNeverTurnsNativeModesLabelIntoFF) {
    TransportFixture c;
    startPlayingAt(c, 10.0, 1000.0);
    c.view.controlBarShown = true;
    c.player.skipping = true;
    runTicks(c, 1);
    ASSERT_EQ(c.view.decodingLabel, "FF.");
    // The label changes while the mark is set. Clearing the mark must not simply write "FF", or it
    // would name the wrong decoder.
    c.view.decodingLabel = "NT";  // the switch to native mode relabels
    c.player.skipping = false;
    runTicks(c, 1);
    EXPECT_EQ(c.view.decodingLabel, "NT");
    c.view.decodingLabel = "FF.";  // the mark was cleared: a stale one stays until skipping again
    runTicks(c, 1);
    EXPECT_EQ(c.view.decodingLabel, "FF.");
}

TEST(ControlBar, ShownBeforeTheFirstTickItShowsNothing) {
    TransportFixture c;
    c.player.clock = 30.0;
    // Before the first tick the player's 30 s is not yet the position the movie will start from,
    // so the label keeps its zero.
    c.transport.updateCurrentTimeAndSliderBeforeShowMovieController();
    EXPECT_EQ(c.view.currentLabel, "00:00:00");
    c.env.isAutoPlayed = true;
    c.transport.updateCurrentTimeAndSliderBeforeShowMovieController();
    EXPECT_EQ(c.view.currentLabel, "00:00:30");
    EXPECT_EQ(c.view.durationLabel, "00:01:40");
    EXPECT_DOUBLE_EQ(c.view.sliderValue, 30.0);
}

// The steps and the slider write one value to three places: the view, the store and the player.
// Mute writes to the view and player only, so the store still knows the level to return to.
TEST(Volume, MenuStepsStoreAndShowMuteDoesNeither) {
    TransportFixture c;
    startPlayingAt(c, 10.0);
    c.view.volumeSlider = 4.95f;
    c.transport.clickVolumeUpMenu();
    EXPECT_FLOAT_EQ(c.view.volumeSlider, 5.0f);
    EXPECT_FLOAT_EQ(c.env.storedVolumeValue, 5.0f);
    EXPECT_FLOAT_EQ(c.player.volume, 5.0f);
    EXPECT_EQ(c.env.messages.last(), "100");
    // 100 is the percentage of the top level, 5.0, which is where 4.95 plus a step stops.
    c.transport.clickVolumeDownMenu();
    EXPECT_LT(c.player.volume, 5.0f);
    EXPECT_FLOAT_EQ(c.env.storedVolumeValue, c.player.volume);

    c.view.volumeSlider = 1.3f;
    c.env.storedVolumeValue = 1.3f;
    c.env.messages.clear();
    c.transport.clickMuteButton();
    EXPECT_FLOAT_EQ(c.player.volume, 0.0f);
    EXPECT_FLOAT_EQ(c.env.storedVolumeValue, 1.3f);
    c.transport.clickMuteButton();
    EXPECT_FLOAT_EQ(c.player.volume, 1.3f);
    EXPECT_TRUE(c.env.messages.isEmpty());

    c.view.volumeSlider = 2.26f;
    // The slider can stand between steps; 2.26 is rounded to 2.3, and the rounded value is also
    // written back to the slider.
    c.transport.clickVolumeSlider();
    EXPECT_NEAR(c.view.volumeSlider, 2.3f, 1e-6);
    EXPECT_NEAR(c.env.storedVolumeValue, 2.3f, 1e-6);
    EXPECT_NEAR(c.player.volume, 2.3f, 1e-6);
}

}  // namespace
