// The markup-cleaning steps that scan rather than replace: override braces,
// comments, unknown tags, line trimming and line breaking.
#include "subtitles/markup_cleaning.h"

#include "subtitles/text_scan.h"

#include <array>
#include <cmath>
#include <vector>

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

}  // namespace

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

// Comments: nested openers go one by one (each leaves a closer to take), a
// comment goes with its content, an opener never closed goes alone. A closer
// that no opener left is no markup but dialogue ("I --> you") and stays.
// Removals can join characters into a new opener or closer, so each round looks
// again from three characters before the last edit (nothing earlier can have
// changed).
void removeComments(QString& text) {
    constexpr QLatin1StringView kOpener = "<!--"_L1;
    constexpr QLatin1StringView kCloser = "-->"_L1;
    qsizetype from = 0;
    int closersOwed = 0;  // nested openers removed alone, whose closers are still to come
    for (;;) {
        const qsizetype close = text.indexOf(kCloser, from);
        if (close < 0) break;
        const qsizetype open = text.indexOf(kOpener, from);
        qsizetype editAt = close;
        if (open < 0 || close < open) {
            if (closersOwed == 0) {
                from = close + kCloser.size();
                continue;
            }
            text.remove(close, kCloser.size());
            --closersOwed;
        } else {
            const qsizetype nested = text.indexOf(kOpener, open + 1);
            if (nested >= 0 && nested < close) {
                text.remove(open, kOpener.size());
                ++closersOwed;
            } else {
                text.remove(open, close + kCloser.size() - open);
            }
            editAt = open;
        }
        from = editAt > 3 ? editAt - 3 : 0;
    }
    text.remove(kOpener);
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

bool isLineBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The end of the tag that opens at `at`, within the line, or -1.
qsizetype tagEndFrom(QStringView line, qsizetype at) {
    return line[at] == u'<' ? line.indexOf(QLatin1Char('>'), at) : -1;
}

// The start of the tag that closes at `at`, within the line, or -1.
qsizetype tagStartBefore(QStringView line, qsizetype at) {
    return line[at] == u'>' ? line.lastIndexOf(QLatin1Char('<'), at) : -1;
}

// One line without the blanks at its edges; tags at the edges stay.
QString trimmedLine(QStringView line) {
    QString head;
    qsizetype from = 0;
    while (from < line.size()) {
        const qsizetype tagEnd = tagEndFrom(line, from);
        if (tagEnd >= 0) {
            head.append(line.mid(from, tagEnd + 1 - from));
            from = tagEnd + 1;
        } else if (isLineBlank(line[from])) {
            ++from;
        } else {
            break;
        }
    }
    QString tail;
    qsizetype to = line.size();
    while (to > from) {
        const qsizetype tagStart = tagStartBefore(line, to - 1);
        if (tagStart >= from) {
            tail.prepend(line.mid(tagStart, to - tagStart));
            to = tagStart;
        } else if (isLineBlank(line[to - 1])) {
            --to;
        } else {
            break;
        }
    }
    head.append(line.mid(from, to - from));
    return head + tail;
}

}  // namespace

void trimLineBlanks(QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    for (;;) {
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), start);
        out += trimmedLine(QStringView(text).mid(start, (feed < 0 ? text.size() : feed) - start));
        if (feed < 0) break;
        out += QLatin1Char('\n');
        start = feed + 1;
    }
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
