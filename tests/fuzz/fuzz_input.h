// How a fuzz input becomes caption text. A plain file (the seed corpus holds
// real-world-shaped caption files) is read as UTF-8. A first byte below 8,
// which no caption file begins with, picks the reading instead: bit 0 reads the
// rest as raw UTF-16 code units (lone surrogates, any control character), bits
// 1 and 2 set the bold and alternative-colour styling flags.
#pragma once

#include "subtitles/caption_record.h"

#include <QString>
#include <cstddef>
#include <cstdint>

struct FuzzInput {
    QString text;
    CaptionStyle style;
};

inline FuzzInput fuzzInput(const uint8_t* data, std::size_t size) {
    FuzzInput input;
    constexpr uint8_t kModeBytes = 8;
    const bool hasMode = size > 0 && data[0] < kModeBytes;
    const uint8_t mode = hasMode ? data[0] : 0;
    const char* rest = reinterpret_cast<const char*>(data + (hasMode ? 1 : 0));
    const std::size_t restSize = size - (hasMode ? 1 : 0);
    input.style.bold = (mode & 2) != 0;
    input.style.isDefaultColor = (mode & 4) == 0;
    if (mode & 1) {
        input.text = QString(reinterpret_cast<const QChar*>(rest), qsizetype(restSize / 2));
    } else {
        input.text = QString::fromUtf8(rest, qsizetype(restSize));
    }
    return input;
}
