// The markup-cleaning steps that scan rather than replace: numeric character
// references, override braces, comments, unknown tags and line breaking.
#include "subtitles/markup_cleaning.h"

#include "subtitles/text_scan.h"

#include <array>
#include <cmath>
#include <vector>

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// The value of a reference's body ("44032", "xAC00"): hexadecimal after an x,
// otherwise the integer reading of the text. Saturates far above Unicode.
qint64 referenceValue(QStringView body) {
    if (!body.isEmpty() && (body[0] == u'x' || body[0] == u'X')) {
        qint64 value = 0;
        for (qsizetype i = 1; i < body.size() && hexValue(body[i]) >= 0; ++i) {
            if (value <= kLastCodePoint) value = value * 16 + hexValue(body[i]);
        }
        return value;
    }
    return intValue(body);
}

// The character of a reference; a value that names no character (0, a
// surrogate, beyond Unicode) shows as the replacement character.
QString characterFor(qint64 value) {
    const bool valid = value > 0 && value <= kLastCodePoint && !(value >= 0xD800 && value <= 0xDFFF);
    const char32_t code = valid ? char32_t(value) : kReplacementCharacter;
    return QString::fromUcs4(&code, 1);
}

}  // namespace

// Left to right, each reference replaced where it stands; the scan resumes just
// before the replacement, since "&" followed by a new "#" (or a new "&" before
// "#") makes another reference, as rescanning from the start would find.
void replaceNumericReferences(QString& text) {
    if (!text.contains(u"&#"_s)) return;
    QString buffer = text;
    QString out;
    out.reserve(buffer.size());
    qsizetype read = 0;
    for (;;) {
        if (!out.isEmpty() && out.back() == u'&' && read < buffer.size() && buffer[read] == u'#') {
            out.chop(1);
            buffer[--read] = u'&';
        }
        const qsizetype at = buffer.indexOf(u"&#"_s, read);
        if (at < 0) break;
        out.append(QStringView(buffer).mid(read, at - read));
        const qsizetype semicolon = buffer.indexOf(QLatin1Char(';'), at + 2);
        qsizetype end = semicolon + 1;
        if (semicolon < 0) {
            end = at + 2;
            while (end < buffer.size() && isDigit(buffer[end])) ++end;
        }
        const qsizetype bodyEnd = semicolon < 0 ? end : semicolon;
        const QString character = characterFor(referenceValue(QStringView(buffer).mid(at + 2, bodyEnd - at - 2)));
        if (character == u"&"_s || character == u"#"_s) {
            read = end - 1;
            buffer[read] = character[0];
        } else {
            out.append(character);
            read = end;
        }
    }
    out.append(QStringView(buffer).mid(read));
    text = std::move(out);
}

// Override codes such as "{\an8}". An opener followed by another opener before
// any closer goes alone; an opener followed by a closer goes with everything
// between; a closer with no opener before it goes alone; braces left unpaired at
// the end go and their text stays. One pass gives what repeated first-match
// removal gives, since removing braces never makes new ones.
void removeOverrideBraces(QString& text) {
    if (!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('}'))) return;
    QString out;
    out.reserve(text.size());
    qsizetype openerAt = -1;  // where in out the pending opener would stand
    for (QChar c : std::as_const(text)) {
        if (c == u'{') {
            openerAt = out.size();
        } else if (c == u'}') {
            if (openerAt >= 0) out.truncate(openerAt);
            openerAt = -1;
        } else {
            out.append(c);
        }
    }
    text = std::move(out);
}

// Comments: nested openers go one by one, a comment goes with its content, a
// closer before any opener goes alone. Removals can join characters into a new
// opener or closer, so each round looks again from three characters before the
// last edit (nothing earlier can have changed).
void removeComments(QString& text) {
    constexpr QLatin1StringView kOpener = "<!--"_L1;
    constexpr QLatin1StringView kCloser = "-->"_L1;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(kOpener, from);
        const qsizetype close = text.indexOf(kCloser, from);
        if (open < 0 || close < 0) break;
        qsizetype editAt = close;
        if (open < close) {
            const qsizetype nested = text.indexOf(kOpener, open + 1);
            if (nested >= 0 && nested < close) {
                text.remove(open, kOpener.size());
            } else {
                text.remove(open, close + kCloser.size() - open);
            }
            editAt = open;
        } else {
            text.remove(close, kCloser.size());
        }
        from = editAt > 3 ? editAt - 3 : 0;
    }
    text.remove(kOpener);
    text.remove(kCloser);
}

namespace {

constexpr std::array<QLatin1StringView, 7> kKeptTags{
    "<ruby>"_L1, "<rt>"_L1, "</rt>"_L1, "</ruby>"_L1, "</font>"_L1, "<i>"_L1, "</i>"_L1,
};

bool isKeptTag(QStringView tag) {
    if (tag.startsWith("<font"_L1, Qt::CaseInsensitive)) return true;
    for (QLatin1StringView kept : kKeptTags)
        if (tag.compare(kept, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

// Every tag but the kept ones goes, a lone "<" with its text up to a later ">"
// included. Restarting from the start after a removal would pass the same kept
// tags again and resume where the removed one stood, so one pass does.
void removeUnknownTags(QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    qsizetype at = text.indexOf(QLatin1Char('<'));
    while (at >= 0 && at + 1 < text.size()) {
        const qsizetype close = text.indexOf(QLatin1Char('>'), at + 1);
        if (close < 0) break;
        const QStringView tag = QStringView(text).mid(at, close + 1 - at);
        if (!isKeptTag(tag)) {
            out.append(QStringView(text).mid(copied, at - copied));
            copied = close + 1;
        }
        at = text.indexOf(QLatin1Char('<'), close + 1);
    }
    if (copied == 0) return;
    out.append(QStringView(text).mid(copied));
    text = std::move(out);
}

namespace {

// Only captions longer than this many characters are broken automatically.
constexpr qsizetype kBreakableLength = 40;
// Average character width in points below which a line holds more characters.
constexpr double kNarrowAverageWidth = 7.0;
constexpr int kNarrowCharactersPerLine = 36;
constexpr int kWideCharactersPerLine = 26;
// Visible width in points below which a caption stays on one line.
constexpr double kMinimumBreakWidth = 410.0;

struct BlankPosition {
    qsizetype index;
    int visibleCount;  // visible characters up to and including this blank
};

struct LineCensus {
    int openers = 0;
    int closers = 0;
    int visible = 0;
    std::vector<BlankPosition> blanks;
};

LineCensus takeCensus(QStringView text) {
    LineCensus census;
    bool inTag = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'<') {
            inTag = true;
            ++census.openers;
        } else if (c == u'>') {
            inTag = false;
            ++census.closers;
        } else if (!inTag) {
            ++census.visible;
            if (c == u' ') census.blanks.push_back({i, census.visible});
        }
    }
    return census;
}

}  // namespace

void breakLongLine(QString& text, TextWidthMeasure measure) {
    if (text.size() <= kBreakableLength || text.contains(QLatin1Char('\n')) ||
        findFolded(text, "<ruby>"_L1) >= 0)
        return;
    const LineCensus census = takeCensus(text);
    const double averageWidth = measure(text) / double(text.size());
    const int perLine = averageWidth < kNarrowAverageWidth ? kNarrowCharactersPerLine : kWideCharactersPerLine;
    if (double(census.visible) * averageWidth < kMinimumBreakWidth || census.openers != census.closers ||
        census.blanks.empty())
        return;
    const int lines = (census.visible + perLine - 1) / perLine;
    const int target = census.visible / lines;
    int lastBreak = 0;
    for (const BlankPosition& blank : census.blanks) {
        if (blank.visibleCount - lastBreak > target) {
            text[blank.index] = u'\n';
            lastBreak = blank.visibleCount;
        }
    }
}

}  // namespace captions
