// Which conversion a picture of the engine's pixel format mode goes through,
// and the engine-independent step of converting one decoded frame into a new
// bitmap. Shared by the pixel thread, the presentation (which draws by the
// same rule) and the decoding benchmark.
#pragma once

#include "engine/media_payloads.h"
#include "engine/video_conversion.h"
#include "engine/video_conversion_swscale.h"

class BitmapRecycler;  // engine/video_conversion_bitmaps.h

#include <cstdint>

PictureConversion pictureConversionFor(std::int32_t pixelFormatMode, bool is10bitMode);

// The bitmap of one decoded frame, or null when the frame cannot be converted
// that way (its format does not match a 10-bit conversion, or the scaler
// refuses it). Formats other than YUV420P go through the normalizer first.
// The bitmap comes from the recycler when one is given, else it is new.
SharedBytes convertFrameToBitmap(const AVFrame* frame, PictureConversion conversion, Yuv420pNormalizer& normalizer,
                                 BitmapRecycler* recycler = nullptr);
