// A HardwareH264Decoder made of FFmpeg's H.264 decoder, answering in decoding
// order. FFmpeg hands pictures out in display order, later than their frames;
// the picture of the frame just decoded is caught instead where the decoder
// asks for its buffer (get_buffer2): once avcodec_send_packet has returned
// (no frame threads), that buffer holds the finished picture, which the back
// end copies or downloads and the callback carries with the frame's
// information. What FFmpeg hands out itself is dropped.
//
// Threads: decode, flush and destroy on the engine's threads; everything
// FFmpeg does, and the callback, on the decoder's own thread.
#pragma once

#include "engine/ffmpeg_handles.h"
#include "engine/hardware_h264_decoder.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// What a back end adds to the plain decoder (decoder thread only).
class DecodingOrderBackEnd {
public:
    virtual ~DecodingOrderBackEnd() = default;
    // Before the codec opens: devices, pixel format choice. False: no decoder.
    virtual bool configure(AVCodecContext& context) = 0;
    // The picture for a decoded buffer, in memory the presentation reads; null on failure.
    virtual Picture picture(const AVFrame& decoded) = 0;
};

// A copy of a software picture in its own buffers (the decoder's buffer is
// its reference picture and goes back to its pool); null on failure.
Picture copyOfPicture(const AVFrame& decoded);

class FfmpegDecodingOrderDecoder final : public HardwareH264Decoder {
public:
    // Null when the codec cannot be opened with the record and size.
    static std::shared_ptr<HardwareH264Decoder> create(const HardwareDecoderConfiguration& configuration,
                                                       std::unique_ptr<DecodingOrderBackEnd> backEnd);
    ~FfmpegDecodingOrderDecoder() override;

    bool decode(const std::uint8_t* data, std::size_t size, const QVariantMap& frameInfo) override;
    void flush() override;
    void destroy() override;

    // Private to create; public for make_shared.
    FfmpegDecodingOrderDecoder(const HardwareDecoderConfiguration& configuration,
                               std::unique_ptr<DecodingOrderBackEnd> backEnd, CodecContextRef codec);

private:
    struct Job {
        enum class Kind { Frame, Flush, Quit } kind = Kind::Frame;
        std::vector<std::uint8_t> bytes;
        QVariantMap frameInfo;
    };

    static int getBuffer(AVCodecContext* context, AVFrame* frame, int flags);
    void run();
    void decodeFrame(const Job& job);
    Picture pictureOfFrame(const QVariantMap& frameInfo);
    void dropDisplayOrderOutput();

    const HardwareDecoderConfiguration configuration_;
    std::unique_ptr<DecodingOrderBackEnd> backEnd_;  // decoder thread
    CodecContextRef codec_;                          // decoder thread
    FramePtr allocated_;                              // decoder thread: the last buffer asked for
    FramePtr output_;                                 // decoder thread
    bool hasAllocated_ = false;                       // decoder thread

    std::mutex mutex_;                 // guards the fields below
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::uint64_t flushesDone_ = 0;
    std::uint64_t flushesAsked_ = 0;
    bool destroyed_ = false;
    std::thread thread_;               // started last, joined by destroy
};
