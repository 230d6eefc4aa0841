/*
 * Splits a byte budget among the stages that hold a movie's pictures. The budget is derived from
 * physical memory, a picture's footprint is tested against it, and a footprint that passes is
 * divided into decoder threads and queue places. Nothing is kept between calls, so the test and
 * the division agree only when given the same budget.
 */
#include "engine/picture_memory_budget.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// Needs most to be at least 1, as the clamp's bounds must not cross. Room for less than one item
// still gives 1.
int countWithin(std::size_t room, std::size_t each, int most) {
    if (each == 0) return most;
    return static_cast<int>(std::clamp<std::size_t>(room / each, 1, static_cast<std::size_t>(most)));
}

}  // namespace

std::size_t pictureBudgetBytes(std::uint64_t physicalMemoryBytes) {
    // Unknown memory gets the full fixed budget; 1 GB gives 128 MB.
    if (physicalMemoryBytes == 0) return kPictureBudgetBytes;
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(kPictureBudgetBytes, physicalMemoryBytes / kPhysicalMemoryShareDivisor));
}

std::uint64_t physicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

QString pictureSizeRefusal(int width, int height, const PictureFootprint& footprint, std::size_t budget) {
    const QString size = QStringLiteral("%1 x %2").arg(width).arg(height);
    if (width > kMaxPresentablePictureSide || height > kMaxPresentablePictureSide)
        return QStringLiteral("pictures of %1 pixels are larger than the %2 x %2 the player can draw")
            .arg(size)
            .arg(kMaxPresentablePictureSide);
    // One picture must pass the decoder and the conversion, in both forms at once.
    const std::size_t onePicture = footprint.decodedBytes + footprint.bitmapBytes;
    if (onePicture > budget)
        return QStringLiteral("pictures of %1 pixels need %2 MB each, more than the %3 MB the player keeps for pictures")
            .arg(size)
            .arg(qRound(double(onePicture) / kBytesPerMegabyte))
            .arg(qRound(double(budget) / kBytesPerMegabyte));
    return {};
}

PictureLimits pictureLimitsWithin(const PictureFootprint& footprint, std::size_t budget, int wantedThreads) {
    PictureLimits limits;
    limits.decoderThreads = countWithin(budget / kDecoderShareDivisor, footprint.decodedBytes, std::max(wantedThreads, 1));
    const std::size_t decoder = std::size_t(limits.decoderThreads) * footprint.decodedBytes;
    const std::size_t inFlight =
        kStagePictures * footprint.decodedBytes + kKeptAndSpareBitmaps * footprint.bitmapBytes;
    const std::size_t taken = decoder + inFlight;
    // With 12 MB decoded, 16 MB bitmaps, a 256 MB budget and 9 threads wanted, the threads take
    // 108 and the pictures in flight 72; the 76 left queue 4. The comparison keeps the unsigned
    // difference from wrapping.
    const std::size_t room = budget > taken ? budget - taken : 0;
    limits.queuedPictures = countWithin(room, footprint.bitmapBytes, kMaxQueuedPictures);
    return limits;
}
