// Pictures told apart by their content: a hash of the luma plane, the same for
// a picture decoded in display order by FFmpeg and for the copy a decoder
// hands out in decoding order.
#pragma once

#include "engine/media_payloads.h"

#include <QString>
#include <cstdint>
#include <vector>

std::uint64_t lumaFingerprint(const AVFrame& picture);

// The fingerprints of every picture of the file's first video stream, in display order.
std::vector<std::uint64_t> displayOrderFingerprints(const QString& path);
