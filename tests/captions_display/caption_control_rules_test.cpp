// The caption controls' rules: delay label, position steps, encoding cycling,
// list rows and geometry, per-font fall-backs.
#include "subtitles/ui/caption_control_rules.h"
#include "subtitles/my_subtitle.h"

#include <gtest/gtest.h>

namespace {

using namespace captions;

struct LabelCase {
    qint32 fst;
    qint32 snd;
    const char* text;
};

// Delays are in milliseconds and a negative one means later, so the sign flips on the way to the
// label: -500 becomes 0.5. An unset second delay counts as zero and is shown only if that differs
// from the first: -1500 with it gives 1.5 0.0.
TEST(DelayLabel, ShowsSecondsLaterAndTheSecondEntryWhenItDiffers) {
    const LabelCase cases[] = {
        {kUnsetDelay, kNoSndDelay, "0.0"},
        {-500, kNoSndDelay, "0.5"},
        {-1000, -1000, "1.0"},        // both entries moved together
        {500, kNoSndDelay, "-0.5"},   // earlier
        {-1500, 0, "1.5 0.0"},
        {-1500, kUnsetDelay, "1.5 0.0"},
        {0, 2000, "0.0 -2.0"},
        {kUnsetDelay, 0, "0.0"},       // an unset delay counts as none
    };
    for (const LabelCase& c : cases) EXPECT_EQ(delayLabelText(c.fst, c.snd), QString::fromLatin1(c.text)) << c.text;
}

// The result is clamped: 0.89 and 0.9 both step up to 0.9, and 0.005 steps down to 0.0 instead of
// -0.005.
TEST(CaptionPosition, StepsByAHundredthBetweenZeroAndNineTenths) {
    EXPECT_DOUBLE_EQ(steppedCaptionMargin(0.89, true), 0.9);
    EXPECT_DOUBLE_EQ(steppedCaptionMargin(0.9, true), 0.9);
    EXPECT_DOUBLE_EQ(steppedCaptionMargin(0.005, false), 0.0);
    EXPECT_DOUBLE_EQ(steppedCaptionMargin(0.0, false), 0.0);
    EXPECT_NEAR(steppedCaptionMargin(0.1, true), 0.11, 1e-12);
    EXPECT_NEAR(steppedCaptionMargin(0.1, false), 0.09, 1e-12);
}

// Positions 2, 8, 19 and 33 are skipped, as in 1 to 3 and 7 to 9, and 35 wraps to 0. The pairs 0
// to 1 and 3 to 4 are plain steps.
TEST(EncodingCycle, SkipsSeparatorsAndWraps) {
    const std::pair<int, int> cases[] = {{35, 0}, {1, 3}, {0, 1}, {7, 9}, {18, 20}, {32, 34}, {3, 4}};
    for (const auto& [from, to] : cases) EXPECT_EQ(nextEncodingMenuPosition(from), to) << from;
}

// The dead zone is open at its ends: -0.09 and 0.05 become 0.0, while 0.1 and -0.1 pass through
// unchanged.
TEST(SpacingSlider, ValuesNearZeroAreZero) {
    EXPECT_EQ(spacingFromSlider(0.05), 0.0);
    EXPECT_EQ(spacingFromSlider(-0.09), 0.0);
    EXPECT_EQ(spacingFromSlider(0.1), 0.1);
    EXPECT_EQ(spacingFromSlider(-0.1), -0.1);
    EXPECT_EQ(spacingFromSlider(2.5), 2.5);
}

// A label of 45 characters still fits. The longer one keeps its first 33 and last 11 around one
// ellipsis, which makes 45 again, so the two m's drop out.
TEST(CaptionListRows, LongLabelsAreShortenedInTheMiddle) {
    const QString fits(45, u'a');
    EXPECT_EQ(shortenedCaptionLabel(fits), fits);
    const QString label = QString(33, u'h') + QString(2, u'm') + QString(11, u't');  // 46 characters
    EXPECT_EQ(shortenedCaptionLabel(label), QString(33, u'h') + QChar(0x2026) + QString(11, u't'));
}

// One label adds 22 to the height of 200, and two more add 16 each: 222 + 32 = 254, with the list
// growing from 14 to 46.
TEST(CaptionListGeometry, GrowsTheInspectorByOneRowPerLabel) {
    const CaptionListGeometry one = captionListGeometry(200, 1);
    EXPECT_EQ(one.windowHeight, 222);
    EXPECT_EQ(one.top, 198);
    EXPECT_EQ(one.listHeight, 14);
    const CaptionListGeometry three = captionListGeometry(200, 3);
    EXPECT_EQ(three.windowHeight, 254);
    EXPECT_EQ(three.listHeight, 46);
    // The list ends 10 points above the grown window's bottom, as the heading row's place says.
    EXPECT_EQ(three.windowHeight - (three.top + three.listHeight), 10);
}

TEST(PerFontSettings, FallBackToTheDefaults) {
    EXPECT_EQ(cpfFallbackValue(kBoldSetting), 0.0);
    EXPECT_EQ(cpfFallbackValue(kSizeSetting), 0.03);
    EXPECT_EQ(cpfFallbackValue(kSpacingSetting), 1.0);
    EXPECT_EQ(cpfFallbackValue(kMarginSetting), 0.1);
}

// Both conditions must hold: the families are equal and the last argument is false.
TEST(FontChange, CopiesValuesOnlyToANewFaceOfTheSameFamily) {
    EXPECT_TRUE(isNewFaceOfSameFamily("Helvetica", "Helvetica", false));
    EXPECT_FALSE(isNewFaceOfSameFamily("Helvetica", "Helvetica", true));
    EXPECT_FALSE(isNewFaceOfSameFamily("Helvetica", "Times", false));
}

}  // namespace
