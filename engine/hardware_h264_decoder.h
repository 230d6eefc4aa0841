// The hardware H.264 decoder as the engine uses it: created for one stream
// from its AVCDecoderConfigurationRecord and picture size, fed one
// length-prefixed frame at a time together with the frame information the
// engine attaches to it, and answering every frame through an output callback
// on the decoder's own thread, in decoding order, with that information. It
// can be flushed (pending frames are dropped) and destroyed (no callback runs
// afterwards).
//
// Back ends: VA-API on the machine's render node through FFmpeg's hardware
// acceleration, and a test decoder (FFmpeg's software decoder) with the same
// behaviour for machines without a GPU. ZEMBRIX_HWDEC chooses: unset or
// "vaapi" the VA-API back end, "test" the test decoder, "none" no hardware
// decoder; ZEMBRIX_VAAPI_DEVICE names the one render node VA-API may use.
// Where the chosen back end cannot start, creation answers null and the movie
// plays on the software path.
//
// Threads: the engine's threads call decode, flush and destroy (one at a time:
// the pixel thread while playing, main while the pixel thread is stopped); the
// callback runs on the decoder's thread.
#pragma once

#include "engine/media_payloads.h"

#include <QVariantMap>
#include <cstdint>
#include <memory>
#include <vector>

// Keys of the frame information.
inline const QString kMyPICKey = QStringLiteral("MyPICKey");
inline const QString kMyPTSKey = QStringLiteral("MyPTSKey");
inline const QString kMyDTSKey = QStringLiteral("MyDTSKey");
// The picture's order count and whether a new run of counts starts with it
// (hardware_picture_order.h); present when its slice header could be read and
// the time stamps are not sound.
inline const QString kMyPOCKey = QStringLiteral("MyPOCKey");
inline const QString kMyPOCRunKey = QStringLiteral("MyPOCRunKey");

// status of the callback: 0 decoded; otherwise the frame gave no picture.
inline constexpr int kHardwareDecodeOK = 0;
inline constexpr int kHardwareDecodeFailed = -1;

// The output callback: context as given at creation, the frame's information
// (empty when none was attached), status, flags (none are defined) and the
// picture, null when the frame gave none.
using HardwareOutputCallback = void (*)(void* context, const QVariantMap& frameInfo, int status,
                                        std::uint32_t flags, Picture imageBuffer);

struct HardwareDecoderConfiguration {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> avcCData;  // the AVCDecoderConfigurationRecord
    HardwareOutputCallback callback = nullptr;
    void* callbackContext = nullptr;
};

class HardwareH264Decoder {
public:
    virtual ~HardwareH264Decoder() = default;
    // Takes one length-prefixed frame (the bytes are copied); false when the
    // decoder refuses it, and then no callback comes for it.
    virtual bool decode(const std::uint8_t* data, std::size_t size, const QVariantMap& frameInfo) = 0;
    // Drops the frames not yet decoded and the decoder's references; returns
    // once no callback runs any more.
    virtual void flush() = 0;
    // Ends the decoder thread; no callback runs after it returns, and decode
    // refuses every frame.
    virtual void destroy() = 0;
};

// The decoder of the back end ZEMBRIX_HWDEC chooses, or null when it cannot be created.
std::shared_ptr<HardwareH264Decoder> createHardwareH264Decoder(const HardwareDecoderConfiguration& configuration);

// The back ends themselves. VA-API: null where no render node answers.
std::shared_ptr<HardwareH264Decoder> createVaapiH264Decoder(const HardwareDecoderConfiguration& configuration);
std::shared_ptr<HardwareH264Decoder> createTestH264Decoder(const HardwareDecoderConfiguration& configuration);
