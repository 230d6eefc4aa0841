/*
 * Checks the text form of a window frame, four numbers separated by single blanks, in both
 * directions. Parsing yields no frame for text that is incomplete, malformed or without a usable
 * size, so callers can tell an absent frame from a real one.
 */
#include "window/saved_frame.h"

#include <gtest/gtest.h>

namespace {

TEST(SavedFrame, RoundTrip) {
    const Frame frame{240, 168.5, 960, 540};
    EXPECT_EQ(savedFrameString(frame), "240 168.5 960 540");
    EXPECT_EQ(parseSavedFrame(savedFrameString(frame)), frame);
    // Negative origins are valid, and large values must be written out in full, not as 2e+06.
    EXPECT_EQ(savedFrameString({-1920, 2000000, 3840, 2160}), "-1920 2000000 3840 2160");
}

TEST(SavedFrame, ExtraPartsAreIgnored) {
    EXPECT_EQ(parseSavedFrame("10 20 640 360 0 0 1440 900"), (Frame{10, 20, 640, 360}));
}

struct AbsentCase {
    const char* name;
    const char* text;
};

class AbsentFrame : public ::testing::TestWithParam<AbsentCase> {};

TEST_P(AbsentFrame, ReadsAsNoFrame) {
    EXPECT_FALSE(parseSavedFrame(QString::fromUtf8(GetParam().text)));
}

// Width and height must be finite and above zero. The names become test name suffixes, so keep
// them unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, AbsentFrame,
                         ::testing::Values(AbsentCase{"Unsaved", " "}, AbsentCase{"Empty", ""},
                                           AbsentCase{"ThreeParts", "1 2 3"},
                                           AbsentCase{"DoubleBlank", "1  2 3 4"},
                                           AbsentCase{"NotANumber", "1 2 x 4"},
                                           AbsentCase{"ZeroWidth", "1 2 0 4"},
                                           AbsentCase{"NegativeHeight", "1 2 3 -4"},
                                           AbsentCase{"Infinite", "1 2 inf 4"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
