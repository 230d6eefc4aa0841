// Caption fonts and stroke widths of a record, given to the copy of a record
// that is laid out, for the view size, caption font and bold preference then.
#include "subtitles/caption_layout.h"

#include "subtitles/markup_styling.h"
#include "subtitles/my_subtitle.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

namespace captions {

namespace {

// Views of this width-to-height ratio or narrower (4:3) get larger captions.
constexpr double kNarrowViewRatio = 1.3333333333333333;
constexpr float kNarrowViewFontScale = 1.05f;
// The ruby font is this many times smaller than the caption font.
constexpr float kRubyFontDivisor = 2.2f;
// A font is at least one point, whatever the size factor.
constexpr int kSmallestFontSize = 1;

const QString kDefaultFamily = QStringLiteral("Helvetica");
constexpr QChar kStyleSeparator = u'-';

// An empty style counts as regular too, so a font whose face can't be named is stored under its
// family alone.
bool isRegularStyle(const QString& style) {
    return style.isEmpty() || style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) == 0 ||
           style.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0 ||
           style.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0 ||
           style.compare(QLatin1String("Roman"), Qt::CaseInsensitive) == 0;
}

// Works on its own copy of the font, so the caller's font keeps its size. A size that truncated to
// 0 becomes 1, since Qt takes only pixel sizes above zero.
QFont pixelSized(QFont font, int size) {
    font.setPixelSize(std::max(kSmallestFontSize, size));
    return font;
}

bool sameAttributes(const TextAttributes& a, const TextAttributes& b) {
    return a.fillColor == b.fillColor && a.strokeColor == b.strokeColor && a.strokeWidth == b.strokeWidth &&
           a.font == b.font;
}

// Boundaries of the line ranges of a text: 0, every line feed, the last index.
std::vector<int> lineRangeBoundaries(const QString& text) {
    std::vector<int> points{0};
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == u'\n') points.push_back(i);
    points.push_back(int(text.size()) - 1);
    return points;
}

void setFontOn(CaptionRecord& record, int first, int last, const QFont& font) {
    // Both ends are inclusive, and last is cut to the text's end: 3 to 9 in a text of 6 characters
    // gives a length of 3.
    const int length = std::min(last, record.foreText.length() - 1) - first + 1;
    if (first < 0 || length <= 0) return;
    TextAttributes attributes;
    attributes.font = font;
    record.backText.addAttributes(first, length, attributes);
    record.foreText.addAttributes(first, length, attributes);
}

}  // namespace

// An 800 x 600 view at 0.03 gives 24, enlarged to 25.2 because its ratio is exactly at the bound.
// A view without height gets no enlargement.
float captionFontSize(QSizeF viewSize, float sizePF) {
    // The ratio in double precision: 800 / 600 in single precision lies just
    // above the 4:3 bound and would lose its larger captions.
    const double ratio = viewSize.height() > 0 ? viewSize.width() / viewSize.height() : 0.0;
    float fs = sizePF * float(viewSize.width());
    if (viewSize.height() > 0 && ratio <= kNarrowViewRatio) fs *= kNarrowViewFontScale;
    return fs;
}

QString captionFontName(const QFont& font) {
    const QString family = font.family().isEmpty() ? kDefaultFamily : font.family();
    QString style = font.styleName();
    if (style.isEmpty()) style = QFontDatabase::styleString(font);
    if (isRegularStyle(style)) return family;
    return family + kStyleSeparator + style;
}

QString familyOfCaptionFontName(const QString& name) {
    if (name.isEmpty()) return kDefaultFamily;
    const qsizetype cut = name.lastIndexOf(kStyleSeparator);
    // A family name may itself contain the separator, so the name is cut only when the part before
    // it is an installed family and the whole name is not.
    if (cut > 0 && QFontDatabase::hasFamily(name.left(cut)) && !QFontDatabase::hasFamily(name)) return name.left(cut);
    return name;
}

QFont captionFontFromName(const QString& name) {
    const QString family = familyOfCaptionFontName(name);
    QFont font(family);
    // A shorter family means a style was cut off. For an empty name the default family is the
    // longer one, so no style is read.
    if (family.size() < name.size()) {
        // Weight and slant of the face rather than its style name, so that the
        // italic face of a bold face can still be asked for.
        const QString style = name.mid(family.size() + 1);
        font.setWeight(QFont::Weight(QFontDatabase::weight(family, style)));
        font.setItalic(QFontDatabase::italic(family, style));
    }
    return font;
}

// Qt reports a pixel size of -1 for a font that was set in points.
double pointSizeOf(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

CaptionFonts captionFontsFor(const QString& fontName, float fontSize) {
    CaptionFonts fonts;
    fonts.main = pixelSized(captionFontFromName(fontName), int(std::trunc(fontSize)));
    fonts.italic = fonts.main;
    fonts.italic.setItalic(true);
    // Taken from the untruncated size: 25.2 gives a main font of 25 and a ruby font of 11.
    fonts.ruby = pixelSized(fonts.main, int(std::trunc(fontSize / kRubyFontDivisor)));
    return fonts;
}

// The order matters, as later runs win: the main font covers everything, italics replace it, and
// ruby lines come last, so an italic run inside a ruby line ends up in the ruby font.
void applyCaptionFonts(CaptionRecord& record, const CaptionFonts& fonts) {
    const int length = record.foreText.length();
    if (length == 0) return;
    setFontOn(record, 0, length - 1, fonts.main);
    // Testing i + 1 skips an incomplete last pair.
    for (std::size_t i = 0; i + 1 < record.italicBounds.size(); i += 2)
        setFontOn(record, record.italicBounds[i], record.italicBounds[i + 1], fonts.italic);
    const std::vector<int> bounds = lineRangeBoundaries(record.foreText.text());
    for (std::size_t i = 0; i + 2 < record.rubyMarks.size(); i += 3) {
        const int k = record.rubyMarks[i];
        // A line number outside the text is ignored; k may be at most the number of lines, which
        // is bounds.size() - 1.
        if (k < 1 || k >= int(bounds.size())) continue;
        setFontOn(record, bounds[std::size_t(k - 1)], bounds[std::size_t(k)], fonts.ruby);
    }
    record.backText = normalizedStyledText(record.backText);
    record.foreText = normalizedStyledText(record.foreText);
}

void applyCaptionStrokeWidths(CaptionRecord& record, bool bold) {
    TextAttributes back;
    back.strokeWidth = bold ? kBoldBackStrokeWidth : kBackStrokeWidth;
    TextAttributes fore;
    fore.strokeWidth = bold ? kBoldForeStrokeWidth : kForeStrokeWidth;
    record.backText.addAttributes(0, record.backText.length(), back);
    record.foreText.addAttributes(0, record.foreText.length(), fore);
    record.backText = normalizedStyledText(record.backText);
    record.foreText = normalizedStyledText(record.foreText);
}

void applyCaptionFontsAndStrokes(CaptionRecord& record, const MySubtitle& set, QSizeF viewSize) {
    applyCaptionFonts(record, captionFontsFor(set.fnamePF(), captionFontSize(viewSize, set.sizePF())));
    applyCaptionStrokeWidths(record, set.boldPF());
}

StyledText styledMid(const StyledText& text, int start, int length) {
    start = std::clamp(start, 0, text.length());
    // Depends on start being clamped first, so that the piece cannot reach past the text's end.
    length = std::clamp(length, 0, text.length() - start);
    StyledText piece(text.text().mid(start, length));
    for (const AttributeRun& run : text.runs()) {
        const int from = std::max(run.start, start);
        const int to = std::min(run.start + run.length, start + length);
        // Runs are shifted to the piece's own indexes and added in their old order, which keeps
        // later ones winning. With a piece of 4 to 8, a run over 2 to 7 becomes 0 to 3.
        if (to > from) piece.addAttributes(from - start, to - from, run.attributes);
    }
    return piece;
}

// Attributes can change only where a run starts or ends, so it is enough to read them at those
// cuts. Neighbouring stretches with equal attributes are joined: runs over 0 to 6 and 2 to 4 give
// three pieces, or one if both set the same values.
StyledText normalizedStyledText(const StyledText& text) {
    std::vector<int> cuts{0, text.length()};
    for (const AttributeRun& run : text.runs()) {
        cuts.push_back(std::clamp(run.start, 0, text.length()));
        cuts.push_back(std::clamp(run.start + run.length, 0, text.length()));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    StyledText result;
    int pieceStart = 0;
    TextAttributes pieceAttributes = text.attributesAt(0);
    // The first cut is already read, and the last is the text's end, where no character follows.
    for (std::size_t i = 1; i + 1 < cuts.size(); ++i) {
        const TextAttributes next = text.attributesAt(cuts[i]);
        if (sameAttributes(next, pieceAttributes)) continue;
        result.append(text.text().mid(pieceStart, cuts[i] - pieceStart), pieceAttributes);
        pieceStart = cuts[i];
        pieceAttributes = next;
    }
    // The loop appends a piece only when the next one differs, so the last piece is still open
    // here.
    result.append(text.text().mid(pieceStart), pieceAttributes);
    return result;
}

}  // namespace captions
