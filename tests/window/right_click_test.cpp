/*
 * Checks how a right click turns into a playback action, from the pointer's half of the window to
 * the play/pause toggle or the next rate. The rate function takes the current rate and returns the
 * new one with its message, so the tests feed each result into the next call to imitate repeated
 * clicks. Rates move in halves, which floats hold exactly, so plain equality is enough.
 */
#include "window/right_click.h"

#include <gtest/gtest.h>

namespace {

TEST(RightClick, HalvesOfTheWindow) {
    const Frame window{100, 0, 800, 450};
    // The window spans x 100 to 900, so its middle is 100 + 800 / 2 = 500, and that point itself
    // counts as right.
    EXPECT_TRUE(isInLeftHalf(499.0, window));
    EXPECT_FALSE(isInLeftHalf(500.0, window));
}

struct FFCase {
    bool leftHalf;
    float rate;
    bool toggles;
};

class FFModeRightClick : public ::testing::TestWithParam<FFCase> {};

TEST_P(FFModeRightClick, OnlyPausesLeftOrPlaysRight) {
    EXPECT_EQ(rightClickTogglesPlayPause(GetParam().leftHalf, GetParam().rate), GetParam().toggles);
}

INSTANTIATE_TEST_SUITE_P(Table, FFModeRightClick,
                         ::testing::Values(FFCase{true, 1.0f, true}, FFCase{false, 0.0f, true},
                                           FFCase{false, 1.0f, false}, FFCase{true, 0.0f, false}));

TEST(RightClick, NativeRightHalfSpeedsUpToThree) {
    float rate = 1.0f;
    // Five clicks from 1.0: four add 0.5 each, and the fifth stays at the limit of 3.0 but still
    // reports it.
    const std::vector<QString> expected{"1.5 x", "2.0 x", "2.5 x", "3.0 x", "3.0 x"};
    for (const QString& text : expected) {
        const NativeRateStep step = nativeRightClickRate(false, rate);
        rate = step.rate;
        EXPECT_EQ(step.message, text);
        EXPECT_TRUE(step.isMultiPlay);
        EXPECT_FALSE(step.messageIsLocalizationKey);
        EXPECT_EQ(step.messageSeconds, 1.5);
    }
    EXPECT_EQ(rate, 3.0f);
}

TEST(RightClick, NativeLeftHalfThroughPauseToReverse) {
    NativeRateStep step = nativeRightClickRate(true, 1.0f);
    EXPECT_EQ(step.rate, 0.5f);
    EXPECT_TRUE(step.isMultiPlay);
    step = nativeRightClickRate(true, step.rate);
    EXPECT_EQ(step.rate, 0.0f);
    EXPECT_FALSE(step.isMultiPlay);
    EXPECT_FALSE(step.playPauseButtonOn);
    EXPECT_EQ(step.message, "PAUSE");
    EXPECT_TRUE(step.messageIsLocalizationKey);
    EXPECT_EQ(step.messageSeconds, 1.0);
    // Going on from the pause at 0.0 gives -0.5, so repeated clicks pass through zero into
    // reverse.
    step = nativeRightClickRate(true, step.rate);
    EXPECT_EQ(step.rate, -0.5f);
    EXPECT_TRUE(step.isMultiPlay);
    EXPECT_EQ(step.message, "-0.5 x");
    EXPECT_EQ(nativeRightClickRate(true, -3.0f).rate, -3.0f);
}

TEST(RightClick, NativeBackToNormalSpeed) {
    // Landing on exactly 1.0 counts as normal play, so the message is PLAY and not a rate text.
    const NativeRateStep step = nativeRightClickRate(true, 1.5f);
    EXPECT_EQ(step.rate, 1.0f);
    EXPECT_FALSE(step.isMultiPlay);
    EXPECT_TRUE(step.playPauseButtonOn);
    EXPECT_EQ(step.message, "PLAY");
}

}  // namespace
