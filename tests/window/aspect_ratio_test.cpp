/*
 * Checks the ratio and size rules through plain function calls, with no window or player. The
 * stored ratio strings and the fallback track size come first. The remaining tests cover the
 * choice between resizing for a movie and keeping the size the user gave the window.
 */
#include "window/aspect_ratio.h"

#include <gtest/gtest.h>

namespace {

TEST(AspectRatio, StoredValuesAndRatios) {
    EXPECT_EQ(aspectRatioValues(),
              (QStringList{"SAR", "4:3", "16:9", "1.85:1", "2.35:1", "2.40:1"}));
    EXPECT_DOUBLE_EQ(*fixedAspectRatio("16:9"), 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(*fixedAspectRatio("2.40:1"), 2.40);
    // SAR is a stored value but has no fixed ratio, so it yields an empty optional just as the
    // unknown 3:2 does.
    EXPECT_FALSE(fixedAspectRatio("SAR"));
    EXPECT_FALSE(fixedAspectRatio("3:2"));
}

TEST(AspectRatio, TrackWithoutUsableSizeFallsBack) {
    EXPECT_EQ(naturalSizeOfTrack(0, 0), QSizeF(960, 540));
    EXPECT_EQ(naturalSizeOfTrack(-1, -1), QSizeF(960, 540));
    // One missing side is enough to fall back.
    EXPECT_EQ(naturalSizeOfTrack(0, 720), QSizeF(960, 540));
    EXPECT_EQ(naturalSizeOfTrack(1280, 720), QSizeF(1280, 720));
}

constexpr double k169 = 16.0 / 9.0;

TEST(AspectRatio, SameGeometryKeepsTheUsersSize) {
    const NaturalSizeDecision d =
        determineNaturalSizeRatio({1280, 720}, {1280, 720}, k169, true, {800, 450});
    EXPECT_TRUE(d.keepsUserSize);
    EXPECT_DOUBLE_EQ(d.cRatio, k169);
}

TEST(AspectRatio, WindowAtNaturalSizeIsNotAUserSize) {
    EXPECT_FALSE(
        determineNaturalSizeRatio({1280, 720}, {1280, 720}, k169, true, {1280, 720}).keepsUserSize);
}

TEST(AspectRatio, NewGeometryResizes) {
    // 640 / 480 gives 4:3, which replaces the earlier 16:9, and the 800 x 450 window is given up.
    const NaturalSizeDecision d =
        determineNaturalSizeRatio({640, 480}, {1280, 720}, k169, true, {800, 450});
    EXPECT_FALSE(d.keepsUserSize);
    EXPECT_DOUBLE_EQ(d.cRatio, 4.0 / 3.0);
    EXPECT_EQ(d.naturalSize, QSizeF(640, 480));
}

TEST(AspectRatio, FixedRatioSurvivesLoads) {
    // 4:3 chosen: a 16:9 movie of the same size keeps the chosen ratio and the user's size.
    const NaturalSizeDecision d =
        determineNaturalSizeRatio({1280, 720}, {1280, 720}, 4.0 / 3.0, false, {800, 600});
    EXPECT_DOUBLE_EQ(d.cRatio, 4.0 / 3.0);
    EXPECT_TRUE(d.keepsUserSize);
}

TEST(AspectRatio, FirstLoadNeverKeeps) {
    // The size 0 x 0 and ratio 0.0 mean that no movie came before.
    EXPECT_FALSE(determineNaturalSizeRatio({1280, 720}, {0, 0}, 0.0, true, {960, 540}).keepsUserSize);
}

}  // namespace
