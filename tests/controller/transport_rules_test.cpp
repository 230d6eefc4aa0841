// Tables for the pure transport rules: time text, skip steps and seek targets,
// resume position, played mark, volume steps and mute, end detection.
#include "controller/end_detection.h"
#include "controller/time_text.h"
#include "controller/transport_rules.h"
#include "controller/volume_rules.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Feeds fixed numbers to the transport's rule functions and compares the results, with the rows
// chosen on either side of each limit. The functions need no player or window. End detection is
// the one that remembers something between calls, and EndTicks holds that memory for it.
constexpr double kMinute = 60.0;

// Seconds are cut, not rounded (59.99 shows 59), and hours run past 24 and past two digits: 360000
// s is 100:00:00. Negative and NaN input show zero.
TEST(TimeText, TruncatesAndNeverWraps) {
    const struct {
        double seconds;
        const char* text;
    } rows[] = {
        {0.0, "00:00:00"},      {59.99, "00:00:59"},     {3725.9, "01:02:05"},
        {360000.0, "100:00:00"}, {-5.0, "00:00:00"},      {86399.0, "23:59:59"},
    };
    for (const auto& row : rows) EXPECT_EQ(representHMSfromSEC(row.seconds), row.text) << row.seconds;
    EXPECT_EQ(representHMSfromSEC(std::numeric_limits<double>::quiet_NaN()), "00:00:00");
}

// The duration picks a band and the position a step within it. From 600 s the step is 65 s up to
// position 900 and 60 s after it; from 1411 s it is 85 and 80. The 42-minute movie falls in a band
// with a flat 25 s, 2700 s is back at 85 and 80, and from 3600 s the step is 30.
TEST(SkipForward, StepByDurationAndPosition) {
    const struct {
        double duration, position, step;
    } rows[] = {
        {599, 10, 25},
        {600, 900, 65},         {600, 901, 60},          {1410.9, 100, 65},
        {1411, 900, 85},        {2399, 1000, 80},
        {42 * kMinute, 10 * kMinute, 25},                // 42-minute movie
        {2700, 600, 85},
        {50 * kMinute, 10 * kMinute, 85},                // 50 minutes at 10:00
        {50 * kMinute, 16 * kMinute, 80},                // 50 minutes at 16:00
        {3600, 100, 30},        {120 * kMinute, 30 * kMinute, 30},  // 2-hour movie
    };
    for (const auto& row : rows)
        EXPECT_EQ(skipForwardStep(row.duration, row.position), row.step) << row.duration << " @ " << row.position;
}

TEST(SkipForward, NearTheEndLandsFiveSecondsBefore) {
    const double d = 40 * kMinute;  // step 25 s
    // d - 10 plus 25 would be d + 15, so the target is pulled back to 5 s before the end.
    EXPECT_DOUBLE_EQ(skipForwardTarget(d - 10, d, d), d - 5);  // would pass the end
    EXPECT_DOUBLE_EQ(skipForwardTarget(d - 30, d, d), d - 5);  // by its step alone
    EXPECT_DOUBLE_EQ(skipForwardTarget(100, d, d), 125);
    // A movie shorter than the margin never gets a negative target.
    EXPECT_DOUBLE_EQ(skipForwardTarget(1, 3, 3), 0.0);
}

// Both steps are 3 s: 99 + 3 is cut to the duration of 100, and 2 - 3 is raised to 0.
TEST(ForwardBackward, ClampAtBothEnds) {
    EXPECT_DOUBLE_EQ(forwardTarget(99, 100), 100);
    EXPECT_DOUBLE_EQ(forwardTarget(50, 100), 53);
    EXPECT_DOUBLE_EQ(backwardTarget(2), 0.0);
    EXPECT_DOUBLE_EQ(backwardTarget(50), 47);
}

// The margin is 0.3 s: of 100 s, a stored 99.7 starts over while 99.6 is resumed as it is.
TEST(Resume, WithinANearEndMarginStartsOver) {
    const struct {
        double duration, resume, target;
    } rows[] = {
        {100, 99.7, 0.0}, {100, 99.75, 0.0}, {100, 99.6, 99.6}, {100, 0.0, 0.0}, {100, 42, 42}, {100, 100, 0.0},
    };
    for (const auto& row : rows) EXPECT_DOUBLE_EQ(resumeTarget(row.duration, row.resume), row.target) << row.resume;
}

// The last argument says that the movie already stopped at its end, which forces a restart
// wherever the position stands.
TEST(PlayPause, RestartsFromZeroAtTheEnd) {
    EXPECT_TRUE(shouldRestartFromZero(100, 99.8, false));
    EXPECT_FALSE(shouldRestartFromZero(100, 99.6, false));
    EXPECT_TRUE(shouldRestartFromZero(100, 50, true));  // ended by itself (stall) before the end
    EXPECT_FALSE(shouldRestartFromZero(100, 50, false));
}

TEST(PlayedMark, AtNinetySixPercent) {
    EXPECT_FALSE(hasReachedPlayedMark(95.9, 100));
    EXPECT_TRUE(hasReachedPlayedMark(96, 100));
    EXPECT_FALSE(hasReachedPlayedMark(10, 0));  // unknown duration never marks
    // A duration of 0 gives the fraction 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(playedFraction(10, 0), 0.0);
}

// A step is 0.1 on a scale from 0 to 5, kept to one decimal and within the range. 4.95 up would be
// 5.05 and stops at 5.0, and 1.26 down gives 1.2. The percentage is of 5, so 1.0 shows as 20.
TEST(Volume, StepsKeepTheRangeAndShowPercent) {
    EXPECT_FLOAT_EQ(steppedVolume(4.95f, true), 5.0f);
    EXPECT_EQ(volumePercentText(steppedVolume(4.95f, true)), "100");
    EXPECT_FLOAT_EQ(steppedVolume(0.04f, false), 0.0f);
    EXPECT_EQ(volumePercentText(steppedVolume(0.04f, false)), "0");
    EXPECT_NEAR(steppedVolume(1.0f, true), 1.1f, 1e-6);
    EXPECT_NEAR(steppedVolume(1.26f, false), 1.2f, 1e-6);
    EXPECT_EQ(volumePercentText(1.0f), "20");
    EXPECT_NEAR(roundedVolume(1.25f), 1.3f, 1e-6);
}

TEST(Volume, MuteReturnsToTheStoredLevel) {
    EXPECT_FLOAT_EQ(mutedToggleVolume(1.3f, 1.3f), 0.0f);
    EXPECT_FLOAT_EQ(mutedToggleVolume(0.0f, 1.3f), 1.3f);
    // With a stored level of 0 there is nothing to return to, so unmuting falls back to 2.0.
    EXPECT_FLOAT_EQ(mutedToggleVolume(0.0f, 0.0f), 2.0f);
}

// One tick every 0.4 s of an engine clock frozen 3 minutes before the end.
struct EndTicks {
    // The count of unchanged ticks, carried from one call to the next together with the last
    // position below.
    int countFinalForFF = 0;
    double cTimeSecForFF = 0.0;
    bool tick(double position, double duration, bool playing) {
        return detectEndForFF(countFinalForFF, cTimeSecForFF, position, duration, playing);
    }
};

TEST(EndDetection, FrozenClockNearTheEndEndsAfterFourMoreTicks) {
    EndTicks end;
    const double duration = 1000, frozen = duration - 3 * kMinute;
    EXPECT_FALSE(end.tick(frozen - 0.4, duration, true));
    EXPECT_FALSE(end.tick(frozen, duration, true));  // the last move
    // Counts just the ticks that did not end the movie: three return false, the fourth returns
    // true and leaves the loop uncounted. The limit of 10 keeps a broken rule from looping for
    // ever.
    int ticks = 0;
    while (!end.tick(frozen, duration, true)) ASSERT_LT(++ticks, 10);
    EXPECT_EQ(ticks, 3);  // the fourth unchanged tick ends it
}

// Each case lacks one condition. 900 of 1000 s is within the last 240 s but paused, and 500 is
// playing but too far from the end. At 999.7 the position alone is enough, even when paused, while
// 999.6 is still short of it.
TEST(EndDetection, StallRuleNeedsPlayingAndTheLastFourMinutes) {
    EndTicks paused;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(paused.tick(900, 1000, false));
    EXPECT_EQ(paused.countFinalForFF, 0);
    EndTicks early;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(early.tick(500, 1000, true));
    EndTicks atEnd;
    EXPECT_TRUE(atEnd.tick(999.7, 1000, false));
    EXPECT_FALSE(atEnd.tick(999.6, 1000, false));
}

}  // namespace
