/*
 * Picks the decoder back end from an environment variable, ignoring case and surrounding blanks;
 * any value not recognised here selects VA-API.
 */
#include "engine/hardware_h264_decoder.h"

#include <QByteArray>

std::shared_ptr<HardwareH264Decoder> createHardwareH264Decoder(const HardwareDecoderConfiguration& configuration) {
    const QByteArray backEnd = qgetenv("ZEMBRIX_HWDEC").trimmed().toLower();
    if (backEnd == "none") return nullptr;
    if (backEnd == "test") return createTestH264Decoder(configuration);
    return createVaapiH264Decoder(configuration);
}
