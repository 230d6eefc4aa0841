// One caption block: its lines cut out of the record, stacked from the lowest
// upwards (ruby lines over their base text), and the two containers of line
// layers that the compositor draws.
#include "subtitles/caption_layout.h"

#include "subtitles/my_subtitle.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>

namespace captions {

namespace {

// Only so many line feeds end lines; the rest of the text stays in the last.
constexpr int kMaxLineEnds = 100;
// Gap above a line, in caption font sizes times the spacing factor: a full
// line and a ruby line over its base.
constexpr double kLineGapFactor = 0.25;
constexpr double kRubyGapFactor = 0.125;
constexpr double kRubyFontDivisor = 2.2;
// Blanks after a centred line: wider than any caption, so every centred
// line's layer is centred on one axis whatever the renderer makes of widths.
constexpr int kCentredTrailingBlanks = 200;
// The fill copy's shadow: black at half alpha, soft.
constexpr double kShadowOpacity = 1.0;
constexpr double kShadowRadius = 1.6;

const QString kBlank = QStringLiteral(" ");
const QChar kLineFeed = u'\n';
const QChar kIdeographicBlank = QChar(0x3000);

int lineCountOf(const QString& text) {
    if (text.isEmpty()) return 0;
    return 1 + int(text.mid(1).count(kLineFeed));
}

// Indexes of the last character of every line.
std::vector<int> lineEnds(const QString& text) {
    std::vector<int> ends;
    for (int i = 0; i < text.size() && int(ends.size()) < kMaxLineEnds; ++i)
        if (text[i] == kLineFeed) ends.push_back(i);
    const int last = int(text.size()) - 1;
    if (last >= 0 && (ends.empty() || ends.back() < last)) ends.push_back(last);
    return ends;
}

StyledText cutLine(const StyledText& text, const std::vector<int>& ends, std::size_t line) {
    const int start = line == 0 ? 0 : ends[line - 1] + 1;
    StyledText piece = styledMid(text, start, ends[line] - start + 1);
    if (!piece.text().endsWith(kLineFeed)) return piece;
    if (piece.length() == 1) return StyledText(kBlank);
    return styledMid(piece, 0, piece.length() - 1);
}

bool beginsWithBlank(const QString& line) {
    return !line.isEmpty() && (line[0] == u' ' || line[0] == kIdeographicBlank);
}

// The line, a line feed and blanks, all in the attributes of its last character.
StyledText withTrailingBlanks(const StyledText& line, bool centred) {
    if (line.length() == 0) return line;
    const int blanks = centred ? kCentredTrailingBlanks : line.length();
    StyledText result = line;
    result.append(QString(kLineFeed) + QString(blanks, u' '), line.attributesAt(line.length() - 1));
    return result;
}

std::optional<QFont> fontOfFirstCharacter(const StyledText& line) {
    if (line.length() == 0) return std::nullopt;
    return line.attributesAt(0).font;
}

// A ruby mark's line, columns, and the base line it stands over.
struct RubyPlace {
    int baseLine = -1;
    int firstColumn = 0;
    int lastColumn = 0;
};

std::optional<RubyPlace> rubyPlaceOf(const std::vector<int>& marks, int line) {
    std::optional<RubyPlace> place;
    for (std::size_t i = 0; i + 2 < marks.size(); i += 3) {
        if (marks[i] != line + 1) continue;
        place = RubyPlace{-1, marks[i + 1], marks[i + 2]};
        break;
    }
    if (!place) return std::nullopt;
    int count = line + 1;
    for (std::size_t i = 0; i + 2 < marks.size(); i += 3)
        if (marks[i] == count) ++count;
    place->baseLine = count - 1;
    return place;
}

struct BlockContext {
    const CaptionLayoutPrefs& prefs;
    const CaptionMeasure& measure;
    float fs;
    QFont family;  // the caption family, for lines without a font of their own
};

double prefixWidth(const BlockContext& c, const StyledText& line, int n) {
    if (n <= 0) return 0.0;
    return c.measure.width(styledMid(line, 0, n), c.family);
}

// Offset that centres a ruby over its base text, relative to the centred base line.
double rubyOffset(const BlockContext& c, const StyledText& base, const RubyPlace& ruby) {
    const double whole = c.measure.width(base, c.family);
    const double left = prefixWidth(c, base, ruby.firstColumn);
    const double right = prefixWidth(c, base, ruby.lastColumn + 1);
    return left + (right - left) * 0.5 - whole * 0.5;
}

double ascenderOf(const BlockContext& c, const std::optional<QFont>& font, double fallbackSize) {
    if (font) return c.measure.ascender(*font, pointSizeOf(*font));
    return c.measure.ascender(c.family, fallbackSize);
}

}  // namespace

std::optional<CaptionRecord> integratedFstBackForeMAS(const CaptionRecord* first, const CaptionRecord* second) {
    if (!first && !second) return std::nullopt;
    if (!first) return *second;
    if (!second) return *first;
    CaptionRecord merged;
    merged.backText = second->backText;
    merged.backText.append(QString(kLineFeed));
    merged.backText.append(first->backText);
    merged.foreText = second->foreText;
    merged.foreText.append(QString(kLineFeed));
    merged.foreText.append(first->foreText);
    merged.italicBounds = second->italicBounds;
    const int shift = second->foreText.length() + 1;
    for (int bound : first->italicBounds) merged.italicBounds.push_back(bound + shift);
    merged.rubyMarks = second->rubyMarks;
    const int lines = lineCountOf(second->foreText.text());
    for (std::size_t i = 0; i + 2 < first->rubyMarks.size(); i += 3) {
        merged.rubyMarks.push_back(first->rubyMarks[i] + lines);
        merged.rubyMarks.push_back(first->rubyMarks[i + 1]);
        merged.rubyMarks.push_back(first->rubyMarks[i + 2]);
    }
    return merged;
}

CaptionMeasure qtCaptionMeasure() {
    CaptionMeasure measure;
    measure.width = [](const StyledText& line, const QFont& fallback) {
        return measureStyledText(line, fallback).width();
    };
    measure.ascender = [](const QFont& font, double size) {
        QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid()) return QFontMetricsF(font).ascent() * size / std::max(1.0, pointSizeOf(font));
        raw.setPixelSize(size);
        return raw.ascent();
    };
    return measure;
}

CaptionLayoutPrefs captionLayoutPrefsOf(const MySubtitle& set) {
    return {set.fnamePF(), set.sizePF(), set.spacingPF(), set.marginPF()};
}

CaptionBlockLayout layoutCaptionBlock(const CaptionRecord* record, QSizeF viewSize, const CaptionLayoutPrefs& prefs,
                                      const CaptionMeasure& measure) {
    const StyledText blank(kBlank);
    const StyledText& back = record ? record->backText : blank;
    const StyledText& fore = record ? record->foreText : blank;
    const std::vector<int> noMarks;
    const std::vector<int>& marks = record ? record->rubyMarks : noMarks;
    const float fs = captionFontSize(viewSize, prefs.sizePF);
    const BlockContext c{prefs, measure, fs, captionFontFromName(prefs.fontName)};

    const std::vector<int> ends = lineEnds(fore.text());
    std::vector<StyledText> foreLines, backLines;
    for (std::size_t line = 0; line < ends.size(); ++line) {
        foreLines.push_back(cutLine(fore, ends, line));
        backLines.push_back(cutLine(back, ends, line));
    }
    CaptionBlockLayout layout;
    double above = 0.0;
    for (int line = int(ends.size()) - 1; line >= 0; --line) {
        const StyledText& foreLine = foreLines[std::size_t(line)];
        CaptionLine placed;
        placed.centred = !beginsWithBlank(foreLine.text());
        const std::optional<QFont> font = fontOfFirstCharacter(foreLine);
        const std::optional<RubyPlace> ruby = rubyPlaceOf(marks, line);
        if (line == int(ends.size()) - 1) {
            above += font ? pointSizeOf(*font) : fs;
        } else if (ruby) {
            if (ruby->baseLine < int(foreLines.size()))
                placed.x = rubyOffset(c, foreLines[std::size_t(ruby->baseLine)], *ruby);
            if (ruby->baseLine == line + 1)
                above += prefs.spacingPF * fs * kRubyGapFactor + ascenderOf(c, font, fs / kRubyFontDivisor);
        } else {
            above += prefs.spacingPF * fs * kLineGapFactor + ascenderOf(c, font, fs);
        }
        placed.top = above;
        placed.fore = withTrailingBlanks(foreLine, placed.centred);
        placed.back = withTrailingBlanks(backLines[std::size_t(line)], placed.centred);
        layout.lines.push_back(std::move(placed));
    }
    layout.height = above;
    return layout;
}

namespace {

std::shared_ptr<TextLayer> makeContainer(const QRectF& rootFrame) {
    auto container = TextLayer::make();
    container->frame = QRectF(QPointF(0, 0), rootFrame.size());
    container->addConstraint({LayerAttribute::Width, LayerAttribute::Width});
    container->addConstraint({LayerAttribute::Height, LayerAttribute::Height});
    container->addConstraint({LayerAttribute::MidX, LayerAttribute::MidX});
    return container;
}

// The layer's own font is its line's: the renderer keeps the line's height
// and baseline at least those of that font, and a ruby line must not sit on
// the baseline of the larger caption font.
std::shared_ptr<TextLayer> makeLineLayer(const StyledText& text, const CaptionLine& line, const QFont& mainFont) {
    auto layer = TextLayer::make();
    layer->text = text;
    layer->defaultFont = text.length() > 0 ? text.attributesAt(0).font.value_or(mainFont) : mainFont;
    layer->alignment = line.centred ? Qt::AlignHCenter : Qt::AlignLeft;
    layer->addConstraint({LayerAttribute::MidX, LayerAttribute::MidX, line.x});
    layer->addConstraint({LayerAttribute::MaxY, LayerAttribute::MinY, line.top});
    layer->frame = QRectF(QPointF(0, 0), layer->preferredSize());
    return layer;
}

}  // namespace

CaptionBlock captionBlockLayers(const CaptionBlockLayout& layout, const QRectF& rootFrame, QSizeF viewSize,
                                const CaptionLayoutPrefs& prefs, bool isBottom) {
    CaptionBlock block{makeContainer(rootFrame), makeContainer(rootFrame)};
    const QFont font = captionFontsFor(prefs.fontName, captionFontSize(viewSize, prefs.sizePF)).main;
    for (const CaptionLine& line : layout.lines) {
        block[0]->addSublayer(makeLineLayer(line.back, line, font));
        auto fore = makeLineLayer(line.fore, line, font);
        fore->shadowOpacity = kShadowOpacity;
        fore->shadowRadius = kShadowRadius;
        fore->shadowColor = Qt::black;
        block[1]->addSublayer(fore);
    }
    const double margin = prefs.marginPF * viewSize.height();
    for (const auto& container : block) {
        if (isBottom) {
            container->addConstraint({LayerAttribute::MinY, LayerAttribute::MinY, margin});
        } else {
            container->addConstraint({LayerAttribute::MinY, LayerAttribute::MaxY, -margin - layout.height});
        }
    }
    return block;
}

std::vector<CaptionBlockRequest> changedCaptionBlocks(MySubtitle& set, qint32 ms) {
    std::vector<CaptionBlockRequest> blocks;
    const std::vector<qint64> chosen = set.matrixSelecteds(false);
    const bool integrated = set.isIntegrated();
    auto recordAt = [&set](qint64 entry, qint32 sorted) -> std::optional<CaptionRecord> {
        const CaptionRecord* record = set.captionRecordAt(entry, sorted);
        return record ? std::optional<CaptionRecord>(*record) : std::nullopt;
    };
    if ((integrated && chosen.size() == 1) || (!integrated && !chosen.empty())) {
        if (set.isUpdatedSortedIdx(set.fstSortedIdxRef(), chosen[0], ms))
            blocks.push_back({kFstBottomBlock, recordAt(chosen[0], set.fstSortedIdx()), true});
    }
    if (chosen.size() == 2 && integrated) {
        const bool firstMoved = set.isUpdatedSortedIdx(set.fstSortedIdxRef(), chosen[0], ms);
        const bool secondMoved = set.isUpdatedSortedIdx(set.sndSortedIdxRef(), chosen[1], ms);
        if (firstMoved || secondMoved) {
            const CaptionRecord* first = set.captionRecordAt(chosen[0], set.fstSortedIdx());
            const CaptionRecord* second = set.captionRecordAt(chosen[1], set.sndSortedIdx());
            blocks.push_back({kFstSndBottomBlock, integratedFstBackForeMAS(first, second), true});
        }
    }
    if (chosen.size() == 2 && !integrated) {
        if (set.isUpdatedSortedIdx(set.sndSortedIdxRef(), chosen[1], ms))
            blocks.push_back({kSndTopBlock, recordAt(chosen[1], set.sndSortedIdx()), false});
    }
    return blocks;
}

}  // namespace captions
