// The test back end: FFmpeg's software H.264 decoder behind the hardware
// decoder's interface, so that the hardware path (record, converted packets,
// callbacks in decoding order, reordering) runs on machines without a GPU.
// ZEMBRIX_HWDEC=test selects it. Its pictures are copies in YUV420P, so the
// presentation may keep them as long as it likes.
#include "engine/hardware_ffmpeg_decoder.h"

namespace {

class SoftwareBackEnd final : public DecodingOrderBackEnd {
public:
    bool configure(AVCodecContext&) override { return true; }

    Picture picture(const AVFrame& decoded) override { return copyOfPicture(decoded); }
};

}  // namespace

std::shared_ptr<HardwareH264Decoder> createTestH264Decoder(const HardwareDecoderConfiguration& configuration) {
    return FfmpegDecodingOrderDecoder::create(configuration, std::make_unique<SoftwareBackEnd>());
}
