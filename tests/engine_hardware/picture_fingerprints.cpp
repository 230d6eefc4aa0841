/*
 * Decodes a file's video stream with FFmpeg and reduces each picture to one 64-bit number, so
 * pictures can be compared without keeping the frames. The decoder gives pictures out in display
 * order, and the list keeps that order. When the file, its video stream or the decoder cannot be
 * opened, the list is empty.
 */
#include "tests/engine_hardware/picture_fingerprints.h"

#include "engine/ffmpeg_handles.h"

std::uint64_t lumaFingerprint(const AVFrame& picture) {
    constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
    constexpr std::uint64_t kFnvPrime = 1099511628211ull;
    std::uint64_t hash = kFnvOffset;
    for (int row = 0; row < picture.height; ++row) {
        // A row's stride may exceed the width, so the padding bytes stay out of the hash.
        const std::uint8_t* bytes = picture.data[0] + std::ptrdiff_t(row) * picture.linesize[0];
        for (int x = 0; x < picture.width; ++x) hash = (hash ^ bytes[x]) * kFnvPrime;
    }
    return hash;
}

std::vector<std::uint64_t> displayOrderFingerprints(const QString& path) {
    std::vector<std::uint64_t> fingerprints;
    int error = 0;
    const FormatContextRef container = openFormatContext(path, &error);
    if (!container || avformat_find_stream_info(container.get(), nullptr) < 0) return fingerprints;
    const int video = av_find_best_stream(container.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) return fingerprints;
    const AVCodecParameters* parameters = container->streams[video]->codecpar;
    const CodecContextRef decoder = makeCodecContext(avcodec_find_decoder(parameters->codec_id), parameters);
    if (!decoder || avcodec_open2(decoder.get(), decoder->codec, nullptr) < 0) return fingerprints;
    const SharedPacket packet = makeSharedPacket();
    const FramePtr frame = makeFrame();
    auto receiveAll = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            fingerprints.push_back(lumaFingerprint(*frame));
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(container.get(), packet.get()) >= 0) {
        if (packet->stream_index == video) {
            avcodec_send_packet(decoder.get(), packet.get());
            receiveAll();
        }
        av_packet_unref(packet.get());
    }
    // A null packet starts the flush: pictures still held back for reordering come out only now,
    // and without it the last ones would be missing.
    avcodec_send_packet(decoder.get(), nullptr);
    receiveAll();
    return fingerprints;
}
