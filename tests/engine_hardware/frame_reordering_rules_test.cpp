// The pure rules of the reordering: the hexadecimal helpers, the wrap-around
// comparison, the timestamp probe and the merge plans.
#include "engine/frame_reordering.h"
#include "engine/my_caopengl_layer.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameReorderingRulesTest, DigitsOfTwoDigitHexadecimalTexts) {
    struct Case {
        const char* text;
        bool wantLow;
        int value;
    };
    const Case cases[] = {{"9A", false, 9}, {"9A", true, 10}, {"9a", true, 0}, {"F0", false, 15},
                          {"0F", true, 15}, {"A", false, 255}, {"ABC", true, 255}, {"", false, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(decimalFromTwoDigitHexaString(QString::fromLatin1(c.text), c.wantLow), c.value) << c.text << c.wantLow;
}

TEST(FrameReorderingRulesTest, WrapAroundComparison) {
    struct Case {
        int a, b;
        bool useEqual, onlyEqual, answer;
    };
    const Case cases[] = {
        {15, 0, false, false, true},  {0, 15, false, false, false}, {14, 1, false, false, true},
        {1, 14, false, false, false}, {2, 14, false, false, true},  {3, 5, false, false, true},
        {5, 3, false, false, false},  {4, 4, false, false, false},  {4, 4, true, false, true},
        {4, 4, true, true, true},     {3, 5, true, true, false},    {3, 5, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isHexaLessOrEqual(std::uint8_t(c.a), std::uint8_t(c.b), c.useEqual, c.onlyEqual), c.answer)
            << c.a << " " << c.b << " " << c.useEqual << c.onlyEqual;
}

// The probe over a run of video packets: type letter and whether the PTS is sound.
std::vector<std::int32_t> probe(const std::vector<std::pair<char, bool>>& packets) {
    std::vector<std::int32_t> states;
    std::int32_t flag = kFlagMessPTSUnprobed;
    for (const auto& [type, sound] : packets) {
        if (isFlagMessPTSDecided(flag)) break;
        flag = nextFlagMessPTS(flag, QLatin1Char(type), sound);
        states.push_back(flag);
    }
    return states;
}

TEST(FrameReorderingRulesTest, TimestampProbeOutcomes) {
    // An IDR then a P, both with PTS = DTS: unusable.
    EXPECT_EQ(probe({{'I', false}, {'P', false}}), (std::vector<std::int32_t>{-200, 1}));
    // An IDR whose PTS is ahead of its DTS: sound.
    EXPECT_EQ(probe({{'I', true}, {'P', false}}), (std::vector<std::int32_t>{0}));
    // After the IDR, a B (or a P with a sound PTS) decides for sound.
    EXPECT_EQ(probe({{'I', false}, {'B', false}}), (std::vector<std::int32_t>{-200, 0}));
    EXPECT_EQ(probe({{'I', false}, {'P', true}}), (std::vector<std::int32_t>{-200, 0}));
    // A stream that starts with a P.
    EXPECT_EQ(probe({{'P', false}}), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(probe({{'P', true}}), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(probe({{'Y', false}, {'Y', false}}), (std::vector<std::int32_t>{-200, 0}));
}

struct MergeCase {
    const char* name;
    QStringList queue;  // oldest first
    QStringList stack;  // bottom first
    std::vector<MergeMove> moves;
};

constexpr MergeMove B = MergeMove::TakeB;
constexpr MergeMove Top = MergeMove::TakeTop;
constexpr MergeMove Bottom = MergeMove::TakeBottom;

class MergePlanTest : public testing::TestWithParam<MergeCase> {};

TEST_P(MergePlanTest, Moves) {
    const MergeCase& c = GetParam();
    EXPECT_EQ(useAllBQueuePStackPlan(int(c.queue.size()), int(c.stack.size()), c.queue, c.stack), c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergePlanTest,
    testing::Values(
        MergeCase{"OneEach", {"B 01 9E 42 F2"}, {"P 41 9A 24 D8"}, {B, Top}},
        // the B pictures' slices agree (hi of byte 2): all of them go before the reference
        MergeCase{"OneReferenceMatchingB", {"B 01 9E 8A D4", "B 01 9E 8C D4", "B 01 9E 8E D4"}, {"P 41 9A 70 93"},
                  {B, B, B, Top}},
        // ... they disagree: the last B goes after it
        MergeCase{"OneReferenceLastBApart", {"B 01 9E 8A D4", "B 01 AE 8C D4"}, {"P 41 9A 70 93"}, {B, Top, B}},
        // two references whose slices disagree: the bottom goes first, then as with one
        MergeCase{"TwoReferencesApart", {"B 01 9E 42 F2"}, {"P 41 9A 24 D8", "P 41 AA 48 78"}, {Bottom, B, Top}},
        // two agreeing references and one B: lo(3) 4 is before 8, which is before or equal to 8;
        // lo(4) 8 of the bottom is not before or equal to 2 of the B: B first, then top, then bottom
        MergeCase{"TwoReferencesBFirst", {"B 01 9E 48 F2"}, {"P 41 9A 24 D8", "P 41 9A 48 78"}, {B, Top, Top}},
        // ... the bottom's lo(4) is before the B's: the bottom first
        MergeCase{"TwoReferencesBottomFirst", {"B 01 9E 48 F9"}, {"P 41 9A 24 D8", "P 41 9A 48 78"},
                  {Bottom, B, Top}},
        // two agreeing references and two B: interleaved, a B before each reference
        MergeCase{"TwoReferencesInterleaved", {"B 01 9E 88 D4", "B 01 9E 8A D6"}, {"P 41 9A 24 D8", "P 41 9A 88 D5"},
                  {B, Top, B, Top}},
        MergeCase{"NothingQueued", {}, {"P 41 9A 24 D8"}, {}},
        MergeCase{"ThreeReferences", {"B 01 9E 42 F2"}, {"P 41 9A 24 D8", "P 41 9A 48 78", "P 41 9A 70 93"}, {}}),
    [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

}  // namespace
