// Where a screenshot is written: its name from the movie and the position,
// and the first free name in the folder.
#include "controller/screenshot_name.h"

#include <QSet>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Checks the two naming steps without touching the disk. The base name is the movie's name less
// its last extension, with characters such as ? : * replaced by underscores, plus the position cut
// to whole seconds: 3725 s gives 01.02.05. Negative, infinite and NaN positions count as zero. The
// free path then comes from asking a caller-supplied test about each candidate.
TEST(ScreenshotName, MovieNameAndPosition) {
    const struct {
        const char* movie;
        double seconds;
        const char* base;
    } rows[] = {
        {"Trip.mp4", 65.9, "Trip 00.01.05"},
        {"a.b.mkv", 3725.0, "a.b 01.02.05"},
        {"what?: a*b.mp4", 0.0, "what__ a_b 00.00.00"},
        {"", 12.0, "Zembrix 00.00.12"},
        {"clip.mp4", -4.0, "clip 00.00.00"},
        {"clip.mp4", std::numeric_limits<double>::infinity(), "clip 00.00.00"},
        {"clip.mp4", std::numeric_limits<double>::quiet_NaN(), "clip 00.00.00"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(screenshotBaseName(QString::fromUtf8(row.movie), row.seconds), QString::fromUtf8(row.base))
            << row.movie;
    }
}

TEST(ScreenshotName, FirstFreePathAndABound) {
    QSet<QString> taken;
    auto isTaken = [&taken](const QString& path) { return taken.contains(path); };
    EXPECT_EQ(freeScreenshotPath("/p", "Trip 00.01.05", isTaken), "/p/Trip 00.01.05.png");
    taken << "/p/Trip 00.01.05.png" << "/p/Trip 00.01.05 (2).png";
    EXPECT_EQ(freeScreenshotPath("/p", "Trip 00.01.05", isTaken), "/p/Trip 00.01.05 (3).png");
    // With every name taken the search has to give up and return an empty path, not loop for ever.
    EXPECT_TRUE(freeScreenshotPath("/p", "x", [](const QString&) { return true; }).isEmpty());
}

}  // namespace
