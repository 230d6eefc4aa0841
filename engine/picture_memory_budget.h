// The byte budget of the pictures between the decoder and the screen. Counting
// pictures alone let a 16,000 x 16,000 stream hold gigabytes (a single decoded
// picture is 384 MB there, and the decoder's frame threads hold one each), so
// the engine sizes its picture pipeline by bytes at open: the decoder's frame
// threads, the pictures in the conversion stage, the queued bitmaps, the one on
// screen and the recycler's spares all come out of one budget. A picture too
// large for the budget, or larger than a texture can be, is refused at open.
//
// Pure arithmetic, no engine state: the open (main) calls it once per movie.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// The budget of the picture pipeline, in bytes ...
inline constexpr std::size_t kPictureBudgetBytes = std::size_t(256) << 20;
// ... and never more than this share (one part in eight) of physical memory.
inline constexpr std::uint64_t kPhysicalMemoryShareDivisor = 8;
// Longest picture side the presenter draws: the texture size limit of
// Mesa's llvmpipe and of most desktop OpenGL drivers.
inline constexpr int kMaxPresentablePictureSide = 16384;
// Converted pictures kept waiting for display (or converting) when the budget allows.
inline constexpr int kMaxQueuedPictures = 15;
// Share of the budget (one half) the decoder's frame threads may hold.
inline constexpr std::size_t kDecoderShareDivisor = 2;
// Pictures in flight beside the queue: the decoded pictures waiting in the
// conversion stage (their bitmaps count against the queue's limit, as the
// pixel thread counts them), and the bitmap on screen with the recycler's two
// spares (video_conversion_bitmaps.h).
inline constexpr int kStagePictures = 2;
inline constexpr int kKeptAndSpareBitmaps = 3;

// The bytes one picture takes in each form.
struct PictureFootprint {
    std::size_t decodedBytes = 0;  // the decoder's picture (all planes)
    std::size_t bitmapBytes = 0;   // the converted bitmap
};

// How the pipeline of one movie is sized.
struct PictureLimits {
    int decoderThreads = 1;   // frame threads of the video decoder
    int queuedPictures = 1;   // converted pictures waiting for display
};

// The budget on a machine with that much physical memory (0: unknown).
std::size_t pictureBudgetBytes(std::uint64_t physicalMemoryBytes);
// This machine's physical memory, 0 when the system does not tell.
std::uint64_t physicalMemoryBytes();

// Empty when pictures of that size can be shown; else why not, naming the size.
QString pictureSizeRefusal(int width, int height, const PictureFootprint& footprint, std::size_t budget);

// The pipeline for pictures of that footprint: at most wantedThreads decoder
// threads and kMaxQueuedPictures queued, fewer when the budget needs it, never
// fewer than one of each.
PictureLimits pictureLimitsWithin(const PictureFootprint& footprint, std::size_t budget, int wantedThreads);
