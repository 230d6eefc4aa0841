/*
 * Checks how the colour values written in captions become colours. A table of value and expected
 * pairs runs through computeColor, and hex turns each result into "#rrggbb" text for the
 * comparison. Separate tests cover a missing value, the reading of a two-digit component and the
 * exact components of the alternative default.
 */
#include "subtitles/caption_colors.h"

#include "caption_test_support.h"

#include <gtest/gtest.h>

using captions::computeColor;
using caption_test::hex;

namespace {

struct ColourCase {
    const char* value;
    const char* expected;
};

// The instances are registered as Values/ComputeColorTest, so the plain tests named
// ComputeColorTest below form a suite of their own without this fixture.
class ComputeColorTest : public ::testing::TestWithParam<ColourCase> {};

// Passing true selects white as the default. An expected #ffffff therefore does not tell a
// fallback from a value whose characters all count as 15.
TEST_P(ComputeColorTest, ReadsValue) {
    const ColourCase& c = GetParam();
    EXPECT_EQ(hex(computeColor(QString::fromUtf8(c.value), true)), QLatin1String(c.expected)) << c.value;
}

// The last value is five Hangul syllables in 15 bytes of UTF-8, so it has only five characters
// once decoded.
INSTANTIATE_TEST_SUITE_P(
    Values, ComputeColorTest,
    ::testing::Values(ColourCase{"\"#FF8000\"", "#ff8000"},       // quotes go first
                      ColourCase{"ff8000", "#ff8000"},            // bare hexadecimal
                      ColourCase{"#F80", "#ffffff"},              // short form unsupported
                      ColourCase{"Red", "#ff0000"}, ColourCase{"RED", "#ff0000"},
                      ColourCase{"lightgray", "#ffffff"},         // absent: read as hex, letters count 15
                      ColourCase{"lightgrey", "#d3d3d3"},
                      ColourCase{"darkgrey", "#daffff"},          // absent spelling: bare hex "da", "rk", "gr"
                      ColourCase{"mediumpurple", "#9370d8"}, ColourCase{"palevioletred", "#d87093"},
                      ColourCase{"aliceblue", "#f0f8ff"}, ColourCase{"yellowgreen", "#9acd32"},
                      ColourCase{"#GGHHII", "#ffffff"},
                      ColourCase{"#00ff00trailing", "#00ff00"},   // beyond the seventh character ignored
                      ColourCase{"\"\"", "#ffffff"},               // empty after the quotes
                      ColourCase{"blu", "#ffffff"},               // unknown and short
                      ColourCase{"\xED\x95\x9C\xEA\xB8\x80\xEC\x83\x89\xEA\xB9\x94\xEC\x9E\x85", "#ffffff"}));

TEST(ComputeColorTest, NothingGivesDefaultColourOfTheChoice) {
    // The flag matters only when there is no value: true gives white, false the pale yellow.
    EXPECT_EQ(hex(computeColor(std::nullopt, true)), QLatin1String("#ffffff"));
    EXPECT_EQ(hex(computeColor(std::nullopt, false)), QLatin1String("#f1e581"));
    // An explicit colour keeps its value with the alternative default.
    EXPECT_EQ(hex(computeColor(QStringLiteral("red"), false)), QLatin1String("#ff0000"));
}

TEST(ComputeHexaTest, ReadsTwoDigitsAndCountsOthersAsFifteen) {
    EXPECT_EQ(captions::computeHexa(u"00"), 0.0f);
    EXPECT_EQ(captions::computeHexa(u"fF"), 255.0f);
    EXPECT_EQ(captions::computeHexa(u"80"), 128.0f);
    // The first digit weighs 16: g counts as 15, so "g0" is 15 * 16 + 0 = 240. In "1z9" the third
    // character is ignored, which leaves 16 + 15 = 31.
    EXPECT_EQ(captions::computeHexa(u"g0"), 240.0f);
    EXPECT_EQ(captions::computeHexa(u"1z9"), 31.0f);
}

TEST(ComputeColorTest, AlternativeDefaultIsThePaleYellow) {
    const QColor pale = captions::defaultColor(false);
    // 241, 229 and 129 are F1, E5 and 81 in hexadecimal, the #f1e581 expected above. The tolerance
    // allows for floating-point rounding.
    EXPECT_NEAR(pale.redF(), 241.0 / 255.0, 1e-6);
    EXPECT_NEAR(pale.greenF(), 229.0 / 255.0, 1e-6);
    EXPECT_NEAR(pale.blueF(), 129.0 / 255.0, 1e-6);
    EXPECT_EQ(pale.alphaF(), 1.0);
}

}  // namespace
