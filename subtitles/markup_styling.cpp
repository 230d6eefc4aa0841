#include "subtitles/markup_styling.h"

#include "subtitles/caption_colors.h"
#include "subtitles/character_references.h"
#include "subtitles/markup_cleaning.h"
#include "subtitles/text_scan.h"

#include <optional>
#include <vector>

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QLatin1StringView kRubyOpener = "<ruby>"_L1;
constexpr QLatin1StringView kRubyCloser = "</ruby>"_L1;
constexpr QLatin1StringView kRubyTextOpener = "<rt>"_L1;
constexpr QLatin1StringView kRubyTextCloser = "</rt>"_L1;
constexpr QLatin1StringView kFontCloser = "</font>"_L1;
constexpr QLatin1StringView kItalicOpener = "<i>"_L1;
constexpr QLatin1StringView kItalicCloser = "</i>"_L1;

// Removes every occurrence of needle, left to right, moving p back by the
// length of each piece that lies wholly before it.
void removeBefore(QString& line, QLatin1StringView needle, qsizetype& p) {
    for (qsizetype at = findFolded(line, needle); at >= 0; at = findFolded(line, needle, at)) {
        line.remove(at, needle.size());
        if (at + needle.size() <= p) p -= needle.size();
    }
}

void removeFontTagsBefore(QString& line, qsizetype& p) {
    for (qsizetype at = findFolded(line, "<font"_L1); at >= 0; at = findFolded(line, "<font"_L1, at)) {
        const qsizetype close = line.indexOf(QLatin1Char('>'), at);
        const qsizetype length = close >= 0 ? close + 1 - at : 5;
        line.remove(at, length);
        if (at + length <= p) p -= length;
    }
}

}  // namespace

std::array<int, 2> findColsWithoutTag(QString line, qsizetype p) {
    removeBefore(line, kFontCloser, p);
    removeBefore(line, kItalicOpener, p);
    removeBefore(line, kItalicCloser, p);
    removeFontTagsBefore(line, p);
    for (qsizetype at = findFolded(line, "<ruby><ruby>"_L1); at >= 0; at = findFolded(line, "<ruby><ruby>"_L1, at)) {
        line.remove(at, kRubyOpener.size());
        if (at + kRubyOpener.size() <= p) p -= kRubyOpener.size();
    }
    // Earlier rubies' tags go until the opener of this one stands at p. Only
    // tags before p are removed and none can straddle the opener, so the work
    // stays on that prefix instead of moving the whole line for every tag.
    p = qBound<qsizetype>(0, p, line.size());
    QString prefix = line.left(p);
    for (bool changed = true; changed;) {
        changed = false;
        const qsizetype closer = findFolded(prefix, kRubyCloser);
        if (closer >= 0) {
            prefix.remove(closer, kRubyCloser.size());
            changed = true;
        }
        const qsizetype opener = findFolded(prefix, kRubyOpener);
        if (opener >= 0) {
            prefix.remove(opener, kRubyOpener.size());
            changed = true;
        }
    }
    line = prefix + line.mid(p);
    p = prefix.size();
    qsizetype end = line.size();
    const qsizetype nextOpener = findFolded(line, kRubyOpener, p + 1);
    const qsizetype closer = findFolded(line, kRubyCloser);
    if (nextOpener >= 0) end = nextOpener;
    if (closer >= 0 && closer < end) end = closer;
    return {int(p), int(end - 7)};
}

namespace {

// Wraps the ruby text in the colour of the base line's font tags before the
// ruby, so a ruby over red text is red too.
QString colouredRubyText(QString rubyText, QStringView lineContent, qsizetype rubyInLine) {
    if (containsFolded(rubyText, "<font"_L1) && containsFolded(rubyText, "color"_L1))
        return rubyText + kFontCloser;
    for (qsizetype at = findFolded(lineContent, "<font"_L1); at >= 0 && at <= rubyInLine;) {
        const qsizetype close = lineContent.indexOf(QLatin1Char('>'), at);
        if (close < 0 || close >= rubyInLine + 1) {
            at = findFolded(lineContent, "<font"_L1, at + 5);
            continue;
        }
        const QStringView tag = lineContent.mid(at, close + 1 - at);
        if (containsFolded(tag, "color"_L1)) rubyText = tag.toString() + rubyText + kFontCloser;
        at = findFolded(lineContent, "<font"_L1, close + 1);
    }
    return rubyText;
}

struct RubyText {
    QString text;
    bool found = false;
};

// Cuts the ruby text (after "<rt>") out of the caption; nothing when the ruby
// has no closer after its text, in which case its tags are dropped.
RubyText cutRubyText(QString& text, qsizetype opener) {
    const qsizetype open = findFolded(text, kRubyTextOpener, opener);
    if (open < 0) {
        text.remove(opener, kRubyOpener.size());
        return {};
    }
    const qsizetype textStart = open + kRubyTextOpener.size();
    const qsizetype close = findFolded(text, kRubyTextCloser, open);
    if (close >= 0) {
        RubyText ruby{text.mid(textStart, close - textStart), true};
        text.remove(open, close + kRubyTextCloser.size() - open);
        return ruby;
    }
    const qsizetype rubyClose = findFolded(text, kRubyCloser, open);
    if (rubyClose >= 0) {
        RubyText ruby{text.mid(textStart, rubyClose - textStart), true};
        text.remove(open, rubyClose - open);
        return ruby;
    }
    text.remove(open, kRubyTextOpener.size());
    text.remove(opener, kRubyOpener.size());
    return {};
}

// One ruby at index r: its line inserted above the base line, its mark
// appended; returns where the search for the next ruby goes on.
qsizetype placeRuby(QString& text, qsizetype r, const QString& rawRubyText, std::vector<int>& rubyMarks) {
    const qsizetype last = text.size() - 1;
    const qsizetype lastLineFeed = text.lastIndexOf(QLatin1Char('\n'), r);
    const qsizetype lineStart = lastLineFeed >= 0 ? lastLineFeed : 0;
    // Index 0 and every line feed up to r are boundary points (a line feed at
    // index 0 counts as its own, so the ruby of a caption opening with a blank
    // line lands on the line it is inserted as).
    const qsizetype lineNumber = 1 + QStringView(text).left(r + 1).count(QLatin1Char('\n'));
    const qsizetype nextLineFeed = text.indexOf(QLatin1Char('\n'), r + 1);
    const qsizetype lineEnd = nextLineFeed >= 0 ? nextLineFeed : last;
    rubyMarks.push_back(int(lineNumber));

    const bool startsWithLineFeed = text[lineStart] == u'\n';
    const qsizetype contentStart = lineStart + ((startsWithLineFeed && lineStart + 1 <= last) ? 1 : 0);
    const qsizetype contentEnd = lineEnd - (text[lineEnd] == u'\n' ? 1 : 0);
    const QString content = text.mid(contentStart, contentEnd - contentStart + 1);
    const QString rubyText = colouredRubyText(rawRubyText, content, r - contentStart);
    const std::array<int, 2> columns = findColsWithoutTag(content, r - contentStart);
    rubyMarks.push_back(columns[0]);
    rubyMarks.push_back(columns[1]);

    QString replacement = startsWithLineFeed ? u"\n"_s + rubyText + u"\n"_s : rubyText + u"\n"_s + text[lineStart];
    text.replace(lineStart, 1, replacement);
    return r + replacement.size() + 5;
}

// A caption annotates a handful of words; past this many rubies the rest keep
// their base text without annotation, so hostile markup cannot make the
// placement (which rescans the line for every ruby) take quadratic time.
constexpr std::size_t kMaxPlacedRubies = 32;

void extractRubies(QString& text, std::vector<int>& rubyMarks) {
    for (qsizetype r = findFolded(text, kRubyOpener); r >= 0;) {
        const RubyText ruby = cutRubyText(text, r);
        if (!ruby.found || rubyMarks.size() >= 3 * kMaxPlacedRubies) {
            r = findFolded(text, kRubyOpener, ruby.found ? r + kRubyOpener.size() : (r > 0 ? r - 1 : 0));
            continue;
        }
        const qsizetype next = placeRuby(text, r, ruby.text, rubyMarks);
        r = findFolded(text, kRubyOpener, next);
    }
    for (QLatin1StringView tag : {kRubyOpener, kRubyCloser, kRubyTextOpener, kRubyTextCloser, "<rp>"_L1, "</rp>"_L1})
        removeFolded(text, tag);
}

struct ColourSegment {
    QString text;
    QColor color;
};

// The value of the first "color=" when it stands before the tag's ">":
// trimmed and cut at its first blank, quotes kept.
std::optional<QString> colourValue(QStringView rest, qsizetype tagClose) {
    const qsizetype at = findFolded(rest, "color="_L1);
    if (at < 0 || at >= tagClose) return std::nullopt;
    QStringView value = rest.mid(at + 6, tagClose - at - 6).trimmed();
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    if (blank >= 0) value = value.left(blank);
    return value.toString();
}

// Cuts the text into colour segments at font tags (which do not nest: text
// after a closing tag is back in the default colour). Empty when the text has
// no usable font tag.
std::vector<ColourSegment> colourSegments(const QString& text, const CaptionStyle& style) {
    const QColor fallback = defaultColor(style.isDefaultColor);
    std::vector<ColourSegment> segments;
    QString rest = text;
    qsizetype f = findFolded(rest, "<font "_L1);
    while (f >= 0) {
        const qsizetype close = rest.indexOf(QLatin1Char('>'), f);
        // A tag never closed is no tag: it and the rest stay as text.
        if (close < 0) break;
        const std::optional<QString> value = colourValue(rest, close);
        if (f != 0) segments.push_back({rest.left(f), fallback});
        rest = rest.mid(close + 1);
        const QColor color = value ? computeColor(value, style.isDefaultColor) : fallback;
        const qsizetype closer = findFolded(rest, kFontCloser);
        const qsizetype next = findFolded(rest, "<font "_L1);
        if (closer < 0 && next < 0) {
            segments.push_back({rest, color});
            return segments;
        }
        if (next >= 0 && (closer < 0 || next < closer)) {
            segments.push_back({rest.left(next), color});
            rest = rest.mid(next);
            f = 0;
            continue;
        }
        segments.push_back({rest.left(closer), color});
        rest = rest.mid(closer + kFontCloser.size());
        if (rest.isEmpty()) return segments;
        f = findFolded(rest, "<font "_L1);
    }
    if (!rest.isEmpty()) segments.push_back({rest, fallback});
    return segments;
}

// The caption's characters with the colour of each, before italic tags go.
struct ColouredText {
    QString text;
    std::vector<int> segmentOfChar;
    std::vector<QColor> colors;

    void remove(qsizetype at, qsizetype length) {
        text.remove(at, length);
        segmentOfChar.erase(segmentOfChar.begin() + at, segmentOfChar.begin() + at + length);
    }
};

ColouredText colouredText(const QString& text, const CaptionStyle& style) {
    ColouredText result;
    std::vector<ColourSegment> segments = colourSegments(text, style);
    if (segments.empty()) segments.push_back({text, defaultColor(style.isDefaultColor)});
    for (ColourSegment& segment : segments) {
        removeFolded(segment.text, kFontCloser);
        result.text += segment.text;
        result.segmentOfChar.insert(result.segmentOfChar.end(), std::size_t(segment.text.size()),
                                    int(result.colors.size()));
        result.colors.push_back(segment.color);
    }
    return result;
}

// Italic tags become (first, last) pairs; an inner opener is dropped, a run
// left open lasts to the last character. A closer standing before the first
// opener closes nothing and goes; an empty run gives no pair.
std::vector<int> extractItalics(ColouredText& coloured) {
    std::vector<int> bounds;
    for (;;) {
        qsizetype first = findFolded(coloured.text, kItalicOpener);
        if (first < 0) break;
        for (qsizetype stray = findFolded(coloured.text, kItalicCloser); stray >= 0 && stray < first;
             stray = findFolded(coloured.text, kItalicCloser)) {
            coloured.remove(stray, kItalicCloser.size());
            first -= kItalicCloser.size();
        }
        coloured.remove(first, kItalicOpener.size());
        qsizetype close = findFolded(coloured.text, kItalicCloser, first);
        qsizetype last = close - 1;
        if (close < 0) {
            for (qsizetype at = findFolded(coloured.text, kItalicOpener); at >= 0;
                 at = findFolded(coloured.text, kItalicOpener, at))
                coloured.remove(at, kItalicOpener.size());
            last = coloured.text.size() - 1;
        } else {
            for (qsizetype inner = findFolded(coloured.text, kItalicOpener); inner >= 0 && inner < close;
                 inner = findFolded(coloured.text, kItalicOpener)) {
                coloured.remove(inner, kItalicOpener.size());
                close -= kItalicOpener.size();
                last -= kItalicOpener.size();
            }
            coloured.remove(close, kItalicCloser.size());
        }
        if (last >= first) {
            bounds.push_back(int(first));
            bounds.push_back(int(last));
        }
        if (close < 0) break;
    }
    return bounds;
}

// A colour of the fore text over [start, start + length).
struct ColourRun {
    int start;
    int length;
    QColor color;
};

// Both copies share the one text: a caption file of many thousand cues keeps a
// single string per caption, and each copy holds exactly the runs it needs.
void styleRecord(CaptionRecord& record, const QString& text, const TextAttributes& back,
                 const std::vector<ColourRun>& colours, bool bold) {
    record.backText = StyledText(text);
    record.backText.addAttributes(0, int(text.size()), back);
    record.foreText = StyledText(text);
    record.foreText.reserveRuns(colours.size());
    for (const ColourRun& run : colours)
        record.foreText.addAttributes(run.start, run.length, foreTextAttributes(run.color, bold));
}

}  // namespace

TextAttributes backTextAttributes(bool bold) {
    const QColor black = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 1.0f);
    return {black, black, bold ? kBoldBackStrokeWidth : kBackStrokeWidth, std::nullopt};
}

TextAttributes foreTextAttributes(const QColor& color, bool bold) {
    return {color, color, bold ? kBoldForeStrokeWidth : kForeStrokeWidth, std::nullopt};
}

CaptionRecord processingContentTag(const QString& content, CaptionFormat type, const CaptionStyle& style,
                                   TextWidthMeasure measure) {
    CaptionRecord record;
    QString text = cleanMarkup(content.left(kMaxCaptionContentLength), type, measure);
    const TextAttributes back = backTextAttributes(style.bold);
    // Most captions are plain text: with no tag left there is nothing to style.
    if (!text.contains(QLatin1Char('<'))) {
        restoreLiteralCharacters(text);
        styleRecord(record, text, back, {{0, int(text.size()), defaultColor(style.isDefaultColor)}}, style.bold);
        return record;
    }
    extractRubies(text, record.rubyMarks);
    ColouredText coloured = colouredText(text, style);
    record.italicBounds = extractItalics(coloured);
    restoreLiteralCharacters(coloured.text);
    std::vector<ColourRun> runs;
    for (qsizetype start = 0; start < coloured.text.size();) {
        const int segment = coloured.segmentOfChar[std::size_t(start)];
        qsizetype end = start + 1;
        while (end < coloured.text.size() && coloured.segmentOfChar[std::size_t(end)] == segment) ++end;
        runs.push_back({int(start), int(end - start), coloured.colors[std::size_t(segment)]});
        start = end;
    }
    styleRecord(record, coloured.text, back, runs, style.bold);
    return record;
}

}  // namespace captions
