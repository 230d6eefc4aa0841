// The picture budget's arithmetic: the budget on small and large machines,
// which picture sizes are refused, and how the decoder threads and the queue
// shrink as pictures grow while ordinary movies keep the whole pipeline.
#include "engine/picture_memory_budget.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kGiB = std::uint64_t(1) << 30;
constexpr std::size_t kMiB = std::size_t(1) << 20;
constexpr int kAutomaticThreads = 16;

// 8-bit 4:2:0 decoded (1.5 bytes a pixel), packed 4:2:2 bitmap (2 bytes a pixel).
PictureFootprint packed420(int width, int height) {
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    return {pixels * 3 / 2, pixels * 2};
}

// 10-bit 4:2:0 decoded (3 bytes a pixel), 16-bit RGBA bitmap (8 bytes a pixel).
PictureFootprint rgba16From420(int width, int height) {
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    return {pixels * 3, pixels * 8};
}

std::size_t bytesHeld(const PictureFootprint& f, const PictureLimits& limits) {
    return std::size_t(limits.decoderThreads + kStagePictures) * f.decodedBytes +
           std::size_t(limits.queuedPictures + kKeptAndSpareBitmaps) * f.bitmapBytes;
}

TEST(PictureBudget, IsTheFixedBudgetOrAnEighthOfASmallMachine) {
    EXPECT_EQ(pictureBudgetBytes(16 * kGiB), kPictureBudgetBytes);
    EXPECT_EQ(pictureBudgetBytes(1 * kGiB), 128 * kMiB);
    EXPECT_EQ(pictureBudgetBytes(0), kPictureBudgetBytes);  // the system did not tell
    EXPECT_GT(physicalMemoryBytes(), 0u);
}

TEST(PictureBudget, RefusesPicturesThatCannotPassOrCannotBeDrawn) {
    const struct {
        int width, height;
        bool refused;
        const char* named;  // the size the reason names
    } rows[] = {
        {1920, 1080, false, ""},
        {8192, 8192, false, ""},          // 96 + 128 MiB: one picture fits
        {16000, 16000, true, "16000 x 16000"},
        {20000, 8, true, "20000 x 8"},    // tiny in bytes, wider than a texture
        {16384, 8, false, ""},
        {0, 0, false, ""},                // a stream that states no size is not refused for it
    };
    for (const auto& row : rows) {
        const QString reason =
            pictureSizeRefusal(row.width, row.height, packed420(row.width, row.height), kPictureBudgetBytes);
        EXPECT_EQ(!reason.isEmpty(), row.refused) << row.width << "x" << row.height << ": " << reason.toStdString();
        if (row.refused) {
            EXPECT_TRUE(reason.contains(QLatin1String(row.named))) << reason.toStdString();
        }
    }
}

TEST(PictureBudget, OrdinaryMoviesKeepTheWholePipeline) {
    for (const PictureFootprint& f : {packed420(640, 360), packed420(1920, 1080)}) {
        const PictureLimits limits = pictureLimitsWithin(f, kPictureBudgetBytes, kAutomaticThreads);
        EXPECT_EQ(limits.decoderThreads, kAutomaticThreads);
        EXPECT_EQ(limits.queuedPictures, kMaxQueuedPictures);
        EXPECT_LE(bytesHeld(f, limits), kPictureBudgetBytes);
    }
}

TEST(PictureBudget, LargerPicturesGetFewerThreadsAndAShorterQueueWithinTheBudget) {
    const struct {
        PictureFootprint footprint;
        int threads, queued;
    } rows[] = {
        {packed420(3840, 2160), 10, 4},
        {rgba16From420(3840, 2160), 5, 1},
        {packed420(8192, 8192), 1, 1},  // the minimum: it may exceed the budget, never by more than one picture each
    };
    int previousThreads = kAutomaticThreads + 1;
    for (const auto& row : rows) {
        const PictureLimits limits = pictureLimitsWithin(row.footprint, kPictureBudgetBytes, kAutomaticThreads);
        EXPECT_EQ(limits.decoderThreads, row.threads) << row.footprint.bitmapBytes;
        EXPECT_EQ(limits.queuedPictures, row.queued) << row.footprint.bitmapBytes;
        EXPECT_LE(limits.decoderThreads, previousThreads);
        previousThreads = limits.decoderThreads;
        if (row.threads > 1 && row.queued > 1) {
            EXPECT_LE(bytesHeld(row.footprint, limits), kPictureBudgetBytes);
        }
    }
}

TEST(PictureBudget, NeverMoreThreadsThanWanted) {
    const PictureLimits limits = pictureLimitsWithin(packed420(320, 240), kPictureBudgetBytes, 3);
    EXPECT_EQ(limits.decoderThreads, 3);
    EXPECT_EQ(pictureLimitsWithin(packed420(320, 240), kPictureBudgetBytes, 0).decoderThreads, 1);
}

}  // namespace
