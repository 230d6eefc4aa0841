/*
 * Maps the decoding mode to the state of its controls: mode 0 fixes every value, while any other
 * number passes both stored settings through.
 */
#include "controller/decoding_mode_rules.h"

namespace {
constexpr int kNativeMode = 0;
}

DecodingControls decodingControlsForMode(int mode, bool storedGPUAcc, bool stored10bit) {
    if (mode == kNativeMode) return {true, false, false, false, QStringLiteral("NT"), QStringLiteral("Native")};
    return {storedGPUAcc, true, stored10bit, true, QStringLiteral("FF"), QStringLiteral("FFmpeg")};
}

bool isDecodingChangeRefused(bool somethingLoaded, bool playlistIsEmpty) {
    return somethingLoaded && playlistIsEmpty;
}
