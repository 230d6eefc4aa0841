#include "subtitles/caption_encodings.h"
#include "subtitles/text_decoding.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// The first byte picks the encoding menu's position, the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int menuPosition = data[0] % captions::kEncodingMenuItemCount;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<captions::DecodedCaptionText> decoded =
        captions::decodeCaptionText(bytes, captions::openingEncodingsForMenuPosition(menuPosition));
    // Each replacement stands for at least one byte of the file.
    if (decoded && decoded->replacedUnits > bytes.size()) __builtin_trap();
    return 0;
}
