// Sample formats the output does not take as they are (U8, U8P, DBL, DBLP,
// S64, S64P) are converted to interleaved signed 16-bit with libswresample,
// so they sound right and count right: every other part of the engine then
// sees them as an interleaved two-byte format.
//
// Thread: the sample thread's own (not shared).
#pragma once

#include "engine/media_payloads.h"

#include <memory>

struct SwrContext;

class AudioSampleConverter {
public:
    // Whether decoded frames of this sample format need converting.
    static bool isNeededFor(int sampleFormat);

    AudioSampleConverter();
    ~AudioSampleConverter();
    AudioSampleConverter(const AudioSampleConverter&) = delete;
    AudioSampleConverter& operator=(const AudioSampleConverter&) = delete;

    // The frame as interleaved S16 in a new block of exactly the converted
    // bytes (*byteCount), or null when the converter cannot be set up.
    SharedBytes convert(const AVFrame* frame, int* byteCount);

private:
    bool prepare(const AVFrame* frame);

    struct SwrFree {
        void operator()(SwrContext* context) const;
    };
    std::unique_ptr<SwrContext, SwrFree> context_;
    int format_ = -1;
    int sampleRate_ = 0;
    AVChannelLayout layout_{};
};
