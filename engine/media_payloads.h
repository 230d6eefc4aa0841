// What the engine's queues carry between its threads. Every payload is a
// reference: appending, reading and removing never copy picture or sample
// bytes, and whoever still holds a reference keeps the bytes alive.
#pragma once

#include "engine/ffmpeg_handles.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// A decoded picture waiting for display (software frame or hardware download).
using Picture = std::shared_ptr<AVFrame>;

// One plain allocation of bytes, not zero-filled: its producer writes all of it.
class ByteBlock {
public:
    explicit ByteBlock(std::size_t size)
        : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(size)), size_(size) {}
    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_;
};
using SharedBytes = std::shared_ptr<ByteBlock>;

inline SharedBytes makeBytes(std::size_t size) { return std::make_shared<ByteBlock>(size); }

// Pixel buffer queue (display time in seconds) and holding pixel buffer queue
// (time stamp in stream time-base units).
struct TimedPicture {
    Picture picture;
    double pts = 0.0;
};

// A converted picture of the software path.
struct TimedBitmap {
    SharedBytes bytes;
    double ptsSec = 0.0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Decoded audio of one channel (planar formats) or of all channels (interleaved).
struct SampleBlock {
    SharedBytes bytes;
    std::int32_t byteCount = 0;
    double ptsSec = 0.0;
};
