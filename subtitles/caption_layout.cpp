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
// A line may be this share of the view's width at most; a wider one is
// wrapped, so that no caption runs off the picture at either edge.
constexpr double kMaxLineWidthShare = 0.9;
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

// Characters [start, start + length) of a line, one row of it once wrapped.
struct Piece {
    int start = 0;
    int length = 0;
};

// The longest part of the line from `start` that fits the width, broken at
// the last blank that keeps it inside (the blanks there are dropped); a word
// wider than the width is broken where it must, after at least one character.
Piece nextPiece(const BlockContext& c, const StyledText& line, int start, double maxWidth) {
    const QString& text = line.text();
    int fits = start + 1;
    int lastBlank = -1;
    for (int end = start + 1; end <= line.length(); ++end) {
        if (c.measure.width(styledMid(line, start, end - start), c.family) > maxWidth) break;
        fits = end;
        if (end < line.length() && text[end] == u' ') lastBlank = end;
    }
    if (fits == line.length() || lastBlank <= start) return {start, fits - start};
    int end = lastBlank;
    while (end > start + 1 && text[end - 1] == u' ') --end;  // a run of blanks goes with the break
    return {start, end - start};
}

// The rows of a line, top first: the whole line when it fits.
std::vector<Piece> wrappedPieces(const BlockContext& c, const StyledText& line, double maxWidth) {
    if (line.length() == 0 || c.measure.width(line, c.family) <= maxWidth) return {{0, line.length()}};
    std::vector<Piece> pieces;
    int start = 0;
    while (start < line.length()) {
        const Piece piece = nextPiece(c, line, start, maxWidth);
        pieces.push_back(piece);
        start = piece.start + piece.length;
        while (start < line.length() && line.text()[start] == u' ') ++start;  // the blanks at the break
    }
    return pieces;
}

// The index of the piece holding a column: the last one starting at or before it.
std::size_t pieceOfColumn(const std::vector<Piece>& pieces, int column) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].start <= column) found = i;
    return found;
}

// A ruby line and where it stands.
struct RubyLine {
    int line = -1;
    RubyPlace place;
};

// The ruby lines over a base line: the lines right above it whose base it is,
// the nearest first.
std::vector<RubyLine> rubiesOver(const std::vector<int>& marks, int baseLine) {
    std::vector<RubyLine> rubies;
    for (int line = baseLine - 1; line >= 0; --line) {
        const std::optional<RubyPlace> place = rubyPlaceOf(marks, line);
        if (!place || place->baseLine != baseLine) break;
        rubies.push_back({line, *place});
    }
    return rubies;
}

// Stacks the block's lines from the lowest upwards.
class LineStack {
public:
    LineStack(const BlockContext& c, const std::vector<StyledText>& fore, const std::vector<StyledText>& back,
              const std::vector<int>& marks, double maxWidth)
        : c_(c), fore_(fore), back_(back), marks_(marks), maxWidth_(maxWidth) {}

    // A line and its rubies, each wrapped row with the rubies over its text.
    void stackLine(int line, bool centred) {
        const std::vector<Piece> pieces = wrappedPieces(c_, fore_[std::size_t(line)], maxWidth_);
        const std::vector<RubyLine> rubies = rubiesOver(marks_, line);
        for (std::size_t p = pieces.size(); p-- > 0;) {
            const StyledText row = styledMid(fore_[std::size_t(line)], pieces[p].start, pieces[p].length);
            const std::optional<QFont> font = fontOfFirstCharacter(row);
            if (layout_.lines.empty()) {
                above_ += font ? pointSizeOf(*font) : c_.fs;
            } else {
                above_ += c_.prefs.spacingPF * c_.fs * kLineGapFactor + ascenderOf(c_, font, c_.fs);
            }
            place(row, styledMid(back_[std::size_t(line)], pieces[p].start, pieces[p].length), centred, 0.0);
            bool rowRaised = false;
            for (const RubyLine& ruby : rubies) {
                if (pieceOfColumn(pieces, ruby.place.firstColumn) != p) continue;
                stackRuby(ruby, row, pieces[p], rowRaised);
                rowRaised = true;
            }
        }
    }

    // A ruby line whose base line is not in the block: at the height reached, uncentred.
    void stackStrayRuby(int line) {
        const StyledText& fore = fore_[std::size_t(line)];
        place(fore, back_[std::size_t(line)], !beginsWithBlank(fore.text()), 0.0);
    }

    CaptionBlockLayout take() {
        layout_.height = above_;
        return std::move(layout_);
    }

private:
    // All rubies over one row share one row above it.
    void stackRuby(const RubyLine& ruby, const StyledText& row, const Piece& piece, bool rowRaised) {
        const StyledText& fore = fore_[std::size_t(ruby.line)];
        if (!rowRaised)
            above_ += c_.prefs.spacingPF * c_.fs * kRubyGapFactor +
                      ascenderOf(c_, fontOfFirstCharacter(fore), c_.fs / kRubyFontDivisor);
        RubyPlace inRow = ruby.place;
        inRow.firstColumn = ruby.place.firstColumn - piece.start;
        inRow.lastColumn = std::min(ruby.place.lastColumn, piece.start + piece.length - 1) - piece.start;
        place(fore, back_[std::size_t(ruby.line)], !beginsWithBlank(fore.text()), rubyOffset(c_, row, inRow));
    }

    void place(const StyledText& fore, const StyledText& back, bool centred, double x) {
        CaptionLine placed;
        placed.centred = centred;
        placed.x = x;
        placed.top = above_;
        placed.fore = withTrailingBlanks(fore, centred);
        placed.back = withTrailingBlanks(back, centred);
        layout_.lines.push_back(std::move(placed));
    }

    const BlockContext& c_;
    const std::vector<StyledText>& fore_;
    const std::vector<StyledText>& back_;
    const std::vector<int>& marks_;
    const double maxWidth_;
    double above_ = 0.0;
    CaptionBlockLayout layout_;
};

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
    LineStack stack(c, foreLines, backLines, marks, viewSize.width() * kMaxLineWidthShare);
    for (int line = int(ends.size()) - 1; line >= 0; --line) {
        const std::optional<RubyPlace> ruby = rubyPlaceOf(marks, line);
        const bool lowest = line == int(ends.size()) - 1;
        if (ruby && !lowest && ruby->baseLine < int(foreLines.size())) continue;  // stacked with its base line
        if (ruby && !lowest) {
            stack.stackStrayRuby(line);
        } else {
            stack.stackLine(line, !beginsWithBlank(foreLines[std::size_t(line)].text()));
        }
    }
    return stack.take();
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
