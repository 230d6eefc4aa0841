/*
 * Finds and replaces ASCII fragments in UTF-16 text without regard to letter case, and reads
 * integers out of such text. The searches all end in findFolded: replaceFolded calls it from the
 * end of each match, removeFolded is a replacement by nothing, and ForwardFinder remembers its
 * last answer per needle. Number reading is separate, with intValue narrowing what longValue
 * returns. The only lasting state is the finder's memo table, which holds true only while the
 * viewed text stays alive and unchanged.
 */
#include "subtitles/text_scan.h"

#include <algorithm>
#include <limits>

namespace captions {

namespace {

// Maps one unit to one unit, so a match is always exactly as long as its needle; replaceFolded
// relies on that when it skips needle.size() units.
inline char16_t foldAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

}  // namespace

qsizetype findFolded(QStringView text, QLatin1StringView needle, qsizetype from) {
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0) from = 0;
    if (m == 0) return from <= n ? from : -1;
    // Also covers a start beyond the end, where n - from is negative.
    if (m > n - from) return -1;
    const char16_t* data = text.utf16();
    const char* pattern = needle.data();
    const char16_t first = foldAscii(char16_t(uchar(pattern[0])));
    const bool firstIsLetter = first >= u'a' && first <= u'z';
    const qsizetype last = n - m;
    for (qsizetype i = from; i <= last; ++i) {
        // indexOf compares exactly, so this shortcut works only for a first character without a
        // second case. It moves i straight to the next candidate.
        if (!firstIsLetter) {
            // Most needles are tags: Qt's vectorised character search finds the '<' candidates.
            i = text.indexOf(QChar(first), i);
            if (i < 0 || i > last) return -1;
        } else if (foldAscii(data[i]) != first) {
            continue;
        }
        qsizetype k = 1;
        while (k < m && foldAscii(data[i + k]) == foldAscii(char16_t(uchar(pattern[k])))) ++k;
        if (k == m) return i;
    }
    return -1;
}

// Builds the result beside the original and searches only the original, so inserted text is never
// matched again: "a" replaced by "aa" turns "aba" into "aabaa". Without a match the text is left
// untouched.
bool replaceFolded(QString& text, QLatin1StringView needle, QStringView replacement) {
    if (needle.isEmpty()) return false;
    qsizetype at = findFolded(text, needle, 0);
    if (at < 0) return false;
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    while (at >= 0) {
        result.append(QStringView(text).mid(copied, at - copied));
        result.append(replacement);
        copied = at + needle.size();
        at = findFolded(text, needle, copied);
    }
    result.append(QStringView(text).mid(copied));
    text = std::move(result);
    return true;
}

bool removeFolded(QString& text, QLatin1StringView needle) {
    return replaceFolded(text, needle, QStringView());
}

qint64 longValue(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && QChar(text[i]).isSpace()) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Digits past this value only saturate; the bound keeps the product in range.
    constexpr qint64 kSaturation = std::numeric_limits<qint64>::max() / 10 - 9;
    qint64 value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value < kSaturation ? value * 10 + (text[i].unicode() - u'0') : kSaturation;
    }
    // The magnitude never exceeds the qint64 maximum, so the negation cannot overflow.
    return negative ? -value : value;
}

// The saturated value of longValue lies far outside 32 bits, so a run of twenty nines still clamps
// to 2147483647.
qint32 intValue(QStringView text) {
    return qint32(std::clamp<qint64>(longValue(text), std::numeric_limits<qint32>::min(),
                                 std::numeric_limits<qint32>::max()));
}

qsizetype ForwardFinder::find(QLatin1StringView needle, qsizetype from) {
    Memo* memo = nullptr;
    for (int i = 0; i < used_; ++i) {
        if (memos_[i].needle.data() == needle.data() || memos_[i].needle == needle) {
            memo = &memos_[i];
            break;
        }
    }
    // If a search from 100 found 500, a start of 300 is answered from the memo, while 50 or 501
    // searches again. A stored -1 holds for every later start.
    if (memo && from >= memo->from && (memo->found < 0 || from <= memo->found)) return memo->found;
    if (!memo) {
        // Once all slots are taken, a new needle takes over the last one. Results stay right,
        // because from and found are rewritten below; only the evicted needle's next search costs
        // a new scan.
        memo = &memos_[used_ < kMemoSlots ? used_++ : kMemoSlots - 1];
        memo->needle = needle;
    }
    memo->from = from;
    memo->found = findFolded(text_, needle, from);
    return memo->found;
}

}  // namespace captions
