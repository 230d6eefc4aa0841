/*
 * Holds the table of caption encodings and converts between two numberings of it: the list index,
 * which counts encodings only, and the menu position, which counts separators too.
 * encodingMenuItems walks the positions and turns each one into a separator or into an index with
 * its title. Table order, separator positions and the conversion arithmetic describe one layout,
 * so a change to one means changing the others. Numbers out of range fall back to a default
 * instead of failing.
 */
#include "subtitles/caption_encodings.h"

#include <array>

namespace captions {

namespace {

// The row number is the list index, so rows cannot be moved freely: kUtf8ListIndex and
// kUtf16ListIndex stand for rows 0 and 1, and the default menu position 3 leads to row 2, CP949.
constexpr std::array<CaptionEncoding, kCaptionEncodingCount> kEncodings{{
    {"kCFStringEncodingUTF8", "UTF-8", "Unicode (UTF-8)"},
    {"kCFStringEncodingUTF16", "UTF-16", "Unicode (UTF-16)"},
    {"kCFStringEncodingDOSKorean", "CP949", "Korean (Windows, DOS)"},
    {"kCFStringEncodingDOSJapanese", "CP932", "Japanese (Windows, DOS)"},
    {"kCFStringEncodingDOSChineseSimplif", "CP936", "Simplified Chinese (Windows, DOS)"},
    {"kCFStringEncodingDOSChineseTrad", "CP950", "Traditional Chinese (Windows, DOS)"},
    {"kCFStringEncodingWindowsVietnamese", "CP1258", "Vietnamese (Windows)"},
    {"kCFStringEncodingWindowsLatin1", "CP1252", "Western (Windows Latin 1)"},
    {"kCFStringEncodingWindowsLatin2", "CP1250", "Central European (Windows Latin 2)"},
    {"kCFStringEncodingWindowsCyrillic", "CP1251", "Cyrillic (Windows)"},
    {"kCFStringEncodingWindowsGreek", "CP1253", "Greek (Windows)"},
    {"kCFStringEncodingWindowsLatin5", "CP1254", "Turkish (Windows Latin 5)"},
    {"kCFStringEncodingWindowsHebrew", "CP1255", "Hebrew (Windows)"},
    {"kCFStringEncodingWindowsArabic", "CP1256", "Arabic (Windows)"},
    {"kCFStringEncodingWindowsBalticRim", "CP1257", "Baltic (Windows)"},
    {"kCFStringEncodingDOSThai", "CP874", "Thai (Windows, DOS)"},
    {"kCFStringEncodingDOSNordic", "CP865", "Nordic (DOS)"},
    {"kCFStringEncodingISOLatin1", "ISO-8859-1", "Western (ISO Latin 1)"},
    {"kCFStringEncodingISOLatin3", "ISO-8859-3", "South European (ISO Latin 3)"},
    {"kCFStringEncodingISOLatin9", "ISO-8859-15", "Western (ISO Latin 9)"},
    {"kCFStringEncodingISOLatin2", "ISO-8859-2", "Central European (ISO Latin 2)"},
    {"kCFStringEncodingISOLatin4", "ISO-8859-4", "North European (ISO Latin 4)"},
    {"kCFStringEncodingISOLatinCyrillic", "ISO-8859-5", "Cyrillic (ISO 8859-5)"},
    {"kCFStringEncodingISOLatinGreek", "ISO-8859-7", "Greek (ISO 8859-7)"},
    {"kCFStringEncodingISOLatin5", "ISO-8859-9", "Turkish (ISO Latin 5)"},
    {"kCFStringEncodingISOLatinHebrew", "ISO-8859-8", "Hebrew (ISO 8859-8)"},
    {"kCFStringEncodingISOLatinArabic", "ISO-8859-6", "Arabic (ISO 8859-6)"},
    {"kCFStringEncodingISOLatin7", "ISO-8859-13", "Baltic (ISO Latin 7)"},
    {"kCFStringEncodingISOLatinThai", "ISO-8859-11", "Thai (ISO 8859-11)"},
    {"kCFStringEncodingISOLatin6", "ISO-8859-10", "Nordic (ISO Latin 6)"},
    {"kCFStringEncodingISOLatin8", "ISO-8859-14", "Celtic (ISO Latin 8)"},
    {"kCFStringEncodingISOLatin10", "ISO-8859-16", "Romanian (ISO Latin 10)"},
}};

// Menu positions of the four separators: after the Unicode forms, after the
// East-Asian and Vietnamese code pages, after the other Windows and DOS code
// pages, and before the last two ISO parts.
constexpr std::array<int, 4> kSeparatorPositions{2, 8, 19, 33};

}  // namespace

// An index outside the list gives the UTF-8 row. The reference is to the constant table and stays
// valid for the whole run.
const CaptionEncoding& captionEncoding(int listIndex) {
    if (listIndex < 0 || listIndex >= kCaptionEncodingCount) listIndex = kUtf8ListIndex;
    return kEncodings[std::size_t(listIndex)];
}

// Positions outside the menu answer false as well, so false alone does not mean that an encoding
// stands there.
bool isEncodingMenuSeparator(int menuPosition) {
    for (int separator : kSeparatorPositions)
        if (separator == menuPosition) return true;
    return false;
}

int encodingListIndexForMenuPosition(int p) {
    if (p < 0 || p >= kEncodingMenuItemCount) p = kDefaultEncodingMenuPosition;
    // Takes off one for each separator passed: 9 gives 9 - 2 = 7, 20 gives 17 and 35 gives 31. A
    // separator's own position gets the index of the encoding below it, so 8 gives 7 just as 9
    // does.
    return p - (p > 2) - (p >= 9) - (p >= 20) - (p > 33);
}

int menuPositionForEncodingListIndex(int listIndex) {
    // Separators must be skipped, since they share an index with the next entry: index 2 would
    // otherwise stop at position 2, a separator, instead of 3. An index not in the list matches
    // nothing and ends at the default position.
    for (int p = 0; p < kEncodingMenuItemCount; ++p)
        if (!isEncodingMenuSeparator(p) && encodingListIndexForMenuPosition(p) == listIndex) return p;
    return kDefaultEncodingMenuPosition;
}

std::vector<int> openingEncodingsForMenuPosition(int menuPosition) {
    // There are three entries whatever the choice, and repeats are kept: position 3 gives 0, 2, 1,
    // while position 0 gives 0, 0, 1.
    return {kUtf8ListIndex, encodingListIndexForMenuPosition(menuPosition), kUtf16ListIndex};
}

QString encodingMenuTitle(int listIndex) {
    const CaptionEncoding& encoding = captionEncoding(listIndex);
    const QString constant = QString::fromLatin1(encoding.constantName);
    QString title = QString::fromUtf8(encoding.displayName);
    // The constant's name picks the rule, not the displayed text. Here "Unicode (UTF-8)" becomes
    // "UTF-8".
    if (constant.contains(QLatin1String("UTF8")) || constant.contains(QLatin1String("UTF16"))) {
        title.remove(QLatin1String("Unicode ("));
        title.remove(QLatin1Char(')'));
    } else if (constant.contains(QLatin1String("ISO"))) {
        // The bracket turns into a middle dot: "Western (ISO Latin 1)" becomes "Western・ISO Latin
        // 1".
        title.replace(QLatin1String(" ("), QStringLiteral("\u30FB"));
        title.remove(QLatin1Char(')'));
    } else {
        const qsizetype paren = title.indexOf(QLatin1Char('('));
        // Cuts from the bracket on, so "Korean (Windows, DOS)" keeps "Korean" and the blank after
        // it.
        if (paren >= 0) title.truncate(paren);
    }
    return title;
}

std::vector<EncodingMenuItem> encodingMenuItems() {
    std::vector<EncodingMenuItem> items;
    items.reserve(kEncodingMenuItemCount);
    // One item is added per position, so an item's place in the result is its menu position.
    for (int p = 0; p < kEncodingMenuItemCount; ++p) {
        if (isEncodingMenuSeparator(p)) {
            items.push_back({true, -1, QString()});
        } else {
            const int index = encodingListIndexForMenuPosition(p);
            items.push_back({false, index, encodingMenuTitle(index)});
        }
    }
    return items;
}

}  // namespace captions
