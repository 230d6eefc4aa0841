#include "subtitles/markup_cleaning.h"

#include "subtitles/character_references.h"
#include "subtitles/text_scan.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kLineFeed = QStringLiteral("\n");

// "<br>", "<br/>", "<br />", "<BR  >": every break tag in one spelling.
void unifyBreakTags(QString& text) {
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = findFolded(text, "<br"_L1); at >= 0; at = findFolded(text, "<br"_L1, at + 1)) {
        qsizetype end = at + 3;
        while (end < text.size() && (text[end] == u' ' || text[end] == u'\t')) ++end;
        if (end < text.size() && text[end] == u'/') ++end;
        while (end < text.size() && (text[end] == u' ' || text[end] == u'\t')) ++end;
        if (end >= text.size() || text[end] != u'>') continue;
        out.append(QStringView(text).mid(copied, at - copied));
        out.append(u"<br>"_s);
        copied = end + 1;
    }
    if (copied == 0) return;
    out.append(QStringView(text).mid(copied));
    text = std::move(out);
}

bool isHtmlWhiteSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// As a browser shows HTML: raw line ends and runs of white space are one blank
// (a non-breaking space is no white space); only break tags break lines.
void normalizeSamiLineEnds(QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : std::as_const(text)) {
        if (!isHtmlWhiteSpace(c)) {
            out.append(c);
        } else if (out.isEmpty() || out.back() != u' ') {
            out.append(u' ');
        }
    }
    text = std::move(out);
    unifyBreakTags(text);
    replaceFolded(text, "<br>"_L1, kLineFeed);
}

// A break tag beside a line end gives one line break, not two.
void normalizeSubRipLineEnds(QString& text) {
    unifyBreakTags(text);
    const bool hasBreakTag = containsFolded(text, "<br>"_L1);
    if (hasBreakTag && text.contains(QLatin1Char('\r'))) {
        for (QLatin1StringView pair : {"<br>\r\n"_L1, "\r\n<br>"_L1, "<br> \r\n"_L1, "<br>\r"_L1, "<br> \r"_L1})
            replaceFolded(text, pair, kLineFeed);
    }
    text.replace(u"\r\n"_s, kLineFeed);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (hasBreakTag) replaceFolded(text, "<br>"_L1, kLineFeed);
}

// The tags of one caption, so that each of the many removal steps below can
// tell at once that its tag is absent (most captions carry only italics and
// colours) instead of scanning the caption for it. Taken again after every
// edit, since an edit can join characters into a new tag.
class TagCensus {
public:
    explicit TagCensus(QStringView text) { take(text); }

    bool remove(QString& text, QLatin1StringView tag) { return replace(text, tag, QStringView()); }

    bool replace(QString& text, QLatin1StringView tag, QStringView replacement) {
        if (!mayContain(tag) || !replaceFolded(text, tag, replacement)) return false;
        take(text);
        return true;
    }

    bool mayContain(QLatin1StringView tag) const {
        for (const QString& seen : seen_) {
            const qsizetype length = std::min(seen.size(), tag.size());
            if (QStringView(seen).left(length).compare(tag.left(length), Qt::CaseInsensitive) == 0) return true;
        }
        return false;
    }

    void take(QStringView text) {
        seen_.clear();
        for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), at);
            const qsizetype length = close < 0 ? kLongestTag : std::min(close + 1 - at, kLongestTag);
            seen_.append(text.mid(at, length).toString());
        }
    }

private:
    // Longer than any tag a step removes ("</font color>"); a longer tag is
    // compared by this many characters.
    static constexpr qsizetype kLongestTag = 16;
    QStringList seen_;
};

void removeParagraphEnds(QString& text, TagCensus& census) {
    census.remove(text, "</p>"_L1);
    census.remove(text, "</sync>"_L1);
}

void removeStrayItalicClosers(QString& text, TagCensus& census) {
    if (!census.mayContain("<i>"_L1) || !containsFolded(text, "<i>"_L1)) census.remove(text, "</i>"_L1);
    census.remove(text, "</ i>"_L1);
}

// Bold, underline, strike-through, alignment and heading tags are not shown;
// their content stays as plain text.
constexpr std::array<const char*, 38> kIgnoredTags{
    "<a>",      "</a>",      "<b>",     "</b>",     "<p>",      "</p>",      "<s>",      "</s>",
    "<left>",   "</left>",   "<right>", "</right>", "<center>", "</center>", "<sub>",    "</sub>",
    "<sup>",    "</sup>",    "<strike>", "</strike>", "<u>",    "</u>",      "<strong>", "</strong>",
    "<h1>",     "</h1>",     "<h2>",    "</h2>",    "<h3>",     "</h3>",     "<h4>",     "</h4>",
    "<h5>",     "</h5>",     "<h6>",    "</h6>",    "<rb>",     "</rb>",
};

void removeIgnoredTags(QString& text, TagCensus& census) {
    for (const char* tag : kIgnoredTags) census.remove(text, QLatin1StringView(tag));
}

// Every ruby text ends up followed by a ruby closer.
void closeRubyTexts(QString& text, TagCensus& census) {
    census.replace(text, "</rt>"_L1, u"</rt></ruby>");
    census.replace(text, "</ruby></ruby>"_L1, u"</ruby>");
}

// Fallback text for players without ruby ("(", ")") goes with its tags.
void removeRubyParentheses(QString& text, TagCensus& census) {
    if (!census.mayContain("<rp>"_L1) && !census.mayContain("</rp>"_L1)) return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = findFolded(text, "<rp>"_L1, from);
        if (open < 0) break;
        const qsizetype close = findFolded(text, "</rp>"_L1, from);
        // Without a closer every opener would go alone, one rescan each: the
        // removals below give the same text at once.
        if (close < 0 || close < open) break;
        text.remove(open, close + 5 - open);
        from = open > 0 ? open - 1 : 0;
    }
    removeFolded(text, "<rp>"_L1);
    removeFolded(text, "</rp>"_L1);
    census.take(text);
}

void removeDocumentTags(QString& text, TagCensus& census) {
    for (QLatin1StringView tag : {"<body>"_L1, "<sami>"_L1, "</body>"_L1, "</sami>"_L1}) census.remove(text, tag);
}

void removeFontLeftovers(QString& text, TagCensus& census) {
    census.remove(text, "<font>"_L1);
    census.remove(text, "</font color>"_L1);
}

}  // namespace

QString cleanMarkup(QString text, CaptionFormat type, TextWidthMeasure measure) {
    decodeCharacterReferences(text);
    if (type == CaptionFormat::Sami) {
        normalizeSamiLineEnds(text);
    } else {
        normalizeSubRipLineEnds(text);
    }
    TagCensus census(text);
    removeParagraphEnds(text, census);
    removeStrayItalicClosers(text, census);
    removeIgnoredTags(text, census);
    closeRubyTexts(text, census);
    removeRubyParentheses(text, census);
    if (type == CaptionFormat::Sami) removeDocumentTags(text, census);
    removeFontLeftovers(text, census);
    removeOverrideBraces(text);
    if (text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>'))) {
        removeComments(text);
        removeUnknownTags(text);
    }
    if (type == CaptionFormat::Sami) trimLineBlanks(text);
    breakLongLine(text, measure);
    return text;
}

QString deleteTags(QString text, CaptionFormat type, TextWidthMeasure measure) {
    text = cleanMarkup(std::move(text), type, measure);
    restoreLiteralCharacters(text);
    return text;
}

}  // namespace captions
