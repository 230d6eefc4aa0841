// Ownership of FFmpeg objects. Frames and packets handed between threads are
// shared: a worker that keeps one while the engine forgets it (a seek, a stop
// that gave the worker up) keeps it alive instead of reading freed memory.
// Format and codec contexts are shared for the same reason: a worker runs its
// long FFmpeg calls on its own reference, never on the engine's field.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <QString>
#include <memory>

struct AvFrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct AvPacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using FramePtr = std::unique_ptr<AVFrame, AvFrameFree>;
using SharedFrame = std::shared_ptr<AVFrame>;
using SharedPacket = std::shared_ptr<AVPacket>;
using FormatContextRef = std::shared_ptr<AVFormatContext>;
using CodecContextRef = std::shared_ptr<AVCodecContext>;

FramePtr makeFrame();
SharedFrame makeSharedFrame();
SharedPacket makeSharedPacket();

// A container opened with avformat_open_input. Its interrupt callback reads a
// flag owned together with the context, so a blocked read can be ended from
// another thread (requestReadInterrupt) for as long as anybody holds the context.
// On failure returns null and stores FFmpeg's code in *error. A named pipe is
// opened without waiting for a writer: one that nobody writes to fails at once.
FormatContextRef openFormatContext(const QString& path, int* error);
void requestReadInterrupt(const FormatContextRef& context, bool interrupt);

// A codec context for a stream's parameters, freed with avcodec_free_context.
CodecContextRef makeCodecContext(const AVCodec* codec, const AVCodecParameters* parameters);

// FFmpeg's error text for a code (av_strerror with a 64-byte buffer).
QString ffmpegErrorText(int code);
