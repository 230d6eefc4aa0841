// The duration probe the playlist uses: opens a file on its own, touching no
// engine state, and tells whether the engine could play it.
#include "engine/my_caopengl_layer.h"
#include "engine/track_description.h"

namespace {

constexpr double kNotPlayable = -100.0;

// An audio stream the engine cannot play: no decoder, or a channel count the
// queues cannot hold.
bool isUnusableAudio(const AVCodecParameters& parameters) {
    const int channels = parameters.ch_layout.nb_channels;
    return !avcodec_find_decoder(parameters.codec_id) || channels < 1 || channels > kMaxAudioChannels;
}

}  // namespace

double MyCAOpenGLLayer::durationSecOfMovieFile(const QString& path) {
    int error = 0;
    const FormatContextRef container = openFormatContext(path, &error);
    if (!container || avformat_find_stream_info(container.get(), nullptr) < 0) return kNotPlayable;
    bool hasVideo = false;
    bool hasUnusableAudio = false;
    for (unsigned i = 0; i < container->nb_streams; ++i) {
        const AVCodecParameters& parameters = *container->streams[i]->codecpar;
        if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) hasVideo = true;
        if (parameters.codec_type != AVMEDIA_TYPE_AUDIO) continue;
        hasUnusableAudio = hasUnusableAudio || isUnusableAudio(parameters);
    }
    // A video without sound plays; a file without pictures does not.
    if (!hasVideo || hasUnusableAudio) return kNotPlayable;
    return storedDurationSec(*container);
}
