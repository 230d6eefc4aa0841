/*
 * Converts decoded frames to interleaved 16-bit samples through a libswresample context kept
 * between calls. convert() first calls prepare(), which reuses the context while format, rate and
 * channel layout stay the same and rebuilds it when one of them changes. The remembered format
 * describes the current context, so it is stored only after a successful set-up.
 */
#include "engine/audio_sample_converter.h"

extern "C" {
#include <libswresample/swresample.h>
}

namespace {
constexpr AVSampleFormat kConvertedFormat = AV_SAMPLE_FMT_S16;
}

bool AudioSampleConverter::isNeededFor(int sampleFormat) {
    switch (sampleFormat) {
    case AV_SAMPLE_FMT_S16: case AV_SAMPLE_FMT_S32: case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_S16P: case AV_SAMPLE_FMT_S32P: case AV_SAMPLE_FMT_FLTP:
        return false;
    default:
        return true;
    }
}

void AudioSampleConverter::SwrFree::operator()(SwrContext* context) const { swr_free(&context); }

AudioSampleConverter::AudioSampleConverter() = default;
// A channel layout can own heap memory, which its plain struct does not free; the context is freed
// by its own deleter.
AudioSampleConverter::~AudioSampleConverter() { av_channel_layout_uninit(&layout_); }

bool AudioSampleConverter::prepare(const AVFrame* frame) {
    if (context_ && format_ == frame->format && sampleRate_ == frame->sample_rate &&
        av_channel_layout_compare(&layout_, &frame->ch_layout) == 0)
        return true;
    // Dropped before the new set-up, so after a failure the context is null and the next frame
    // tries again.
    context_.reset();
    SwrContext* context = nullptr;
    AVChannelLayout layout{};  // FFmpeg 5.1 takes the layouts by non-const pointer
    av_channel_layout_copy(&layout, &frame->ch_layout);
    // Layout and rate are the same on both sides; only the sample format changes.
    const int made = swr_alloc_set_opts2(&context, &layout, kConvertedFormat, frame->sample_rate, &layout,
                            static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (made < 0) return false;
    // Owned before swr_init(), so a failed initialisation frees it through the reset below.
    context_.reset(context);
    if (swr_init(context) < 0) {
        context_.reset();
        return false;
    }
    format_ = frame->format;
    sampleRate_ = frame->sample_rate;
    av_channel_layout_uninit(&layout_);
    av_channel_layout_copy(&layout_, &frame->ch_layout);
    return true;
}

SharedBytes AudioSampleConverter::convert(const AVFrame* frame, int* byteCount) {
    if (!prepare(frame)) return nullptr;
    const int channels = frame->ch_layout.nb_channels;
    // An upper bound that also counts samples still buffered in the context.
    const int capacity = swr_get_out_samples(context_.get(), frame->nb_samples);
    if (capacity <= 0 || channels <= 0) return nullptr;
    const int bytesPerFrame = channels * av_get_bytes_per_sample(kConvertedFormat);
    SharedBytes block = makeBytes(static_cast<size_t>(capacity) * bytesPerFrame);
    uint8_t* out[1] = {block->data()};
    // extended_data also reaches the planes of frames with more channels than the data array has
    // room for.
    const int converted = swr_convert(context_.get(), out, capacity,
                                      const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted < 0) return nullptr;
    *byteCount = converted * bytesPerFrame;
    // The block was sized from the upper bound, so byteCount tells how much of it is sound: 1024
    // converted stereo frames are 4096 bytes.
    return block;
}
