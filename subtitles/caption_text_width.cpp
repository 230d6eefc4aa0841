#include "subtitles/caption_text_width.h"

#include <array>

namespace captions {

namespace {

// The interface font's regular control size, in points.
constexpr double kInterfaceFontPoints = 13.0;
// Advance widths are given per 1000 units of the em.
constexpr double kUnitsPerEm = 1000.0;
// A letter of a script without a table entry counts as a typical lower-case letter.
constexpr int kTypicalLetterUnits = 556;
// Wide East-Asian characters (Hangul, kana, ideographs, full-width forms) fill the em.
constexpr int kWideUnits = 1000;

// Helvetica advance widths for the printable ASCII characters 32 to 126.
constexpr std::array<short, 95> kAsciiUnits{
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' ' to '/'
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // '0' to '?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // '@' to 'O'
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // 'P' to '_'
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // '`' to 'o'
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // 'p' to '~'
};

bool isWide(char16_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

int advanceUnits(char16_t c) {
    if (c >= 32 && c <= 126) return kAsciiUnits[std::size_t(c - 32)];
    if (isWide(c)) return kWideUnits;
    return kTypicalLetterUnits;
}

}  // namespace

double interfaceFontTextWidth(QStringView text) {
    long units = 0;
    for (QChar c : text) units += advanceUnits(c.unicode());
    return double(units) * kInterfaceFontPoints / kUnitsPerEm;
}

}  // namespace captions
