// Caption layout: how the caption records of the chosen entries become text
// layers over the picture.
//
// The record laid out gets its fonts (for the view size and caption font) and
// stroke widths (for the bold preference) as it is laid out; a block is a pair
// of containers, the black outline copy behind and the coloured fill copy in
// front, each holding one text layer per caption line. Lines are stacked from
// the lowest upwards, a ruby line centred over the base text it annotates. A
// line wider than the view allows is wrapped at blanks into rows (a word too
// wide for one row is broken where it must), each row stacked as a line, and
// a ruby stands over its base text in the row that text wrapped to.
//
// Text widths and font ascenders come from an injected measure, so the
// arithmetic is tested with a fixed font; qtCaptionMeasure() measures as the
// text layers draw.
//
// Sizes are in points; a caption font of n points is a font of n pixels, so a
// caption is as large on any screen as the view it is drawn in.
//
// Thread: the main thread (the caption timer and the user's caption actions);
// nothing here keeps state.
#pragma once

#include "platform/layer.h"
#include "subtitles/caption_record.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MySubtitle;

namespace captions {

// --- Fonts ------------------------------------------------------------------

// The caption font size fs for a view: a fraction of its width, a little larger
// on views of 4:3 or narrower.
float captionFontSize(QSizeF viewSize, float sizePF);

// A caption font name is a family, or a family and a style joined by '-' for a
// face other than the family's regular one ("DejaVu Sans-Bold").
QString captionFontName(const QFont& font);
QFont captionFontFromName(const QString& name);
QString familyOfCaptionFontName(const QString& name);

// A font's size in points (its pixel size when set in pixels).
double pointSizeOf(const QFont& font);

struct CaptionFonts {
    QFont main;    // trunc(fs) points
    QFont italic;  // the main font's italic face
    QFont ruby;    // trunc(fs / 2.2) points
};
CaptionFonts captionFontsFor(const QString& fontName, float fontSize);

// Sets the main font on both texts, the italic font on the italic runs and the
// ruby font on the ruby lines.
void applyCaptionFonts(CaptionRecord& record, const CaptionFonts& fonts);
// Outline and fill stroke widths for the bold preference, over the whole text.
void applyCaptionStrokeWidths(CaptionRecord& record, bool bold);

// Both, with the set's font, size factor and bold preference for a view: done
// to the copy of a record that is laid out, so that a new view size or font
// costs nothing until a caption is shown, however many captions the set has.
void applyCaptionFontsAndStrokes(CaptionRecord& record, const MySubtitle& set, QSizeF viewSize);

// --- Styled text pieces -----------------------------------------------------

// Characters [start, start + length) with their attributes.
StyledText styledMid(const StyledText& text, int start, int length);
// The same text with the fewest runs that give every character the attributes
// it has now (later runs winning), so restyling never piles runs up.
StyledText normalizedStyledText(const StyledText& text);

// --- Merging two captions into one block --------------------------------------

// The second caption above the first, in one record; either may be absent.
std::optional<CaptionRecord> integratedFstBackForeMAS(const CaptionRecord* first, const CaptionRecord* second);

// --- One block ----------------------------------------------------------------

struct CaptionMeasure {
    // Rendered width of one line of styled text; fallback for unstyled characters.
    std::function<double(const StyledText& line, const QFont& fallback)> width;
    // The ascender of a font at a size in points.
    std::function<double(const QFont& font, double size)> ascender;
};
// Measures as TextLayer draws.
CaptionMeasure qtCaptionMeasure();

struct CaptionLayoutPrefs {
    QString fontName;
    float sizePF = 0.03f;
    float spacingPF = 1.0f;
    float marginPF = 0.1f;
};
CaptionLayoutPrefs captionLayoutPrefsOf(const MySubtitle& set);

struct CaptionLine {
    StyledText back;  // the line, then a line of trailing blanks
    StyledText fore;
    bool centred = true;  // else the natural (left) alignment
    double x = 0.0;       // horizontal centre relative to the container's centre
    double top = 0.0;     // top edge above the container's bottom
};

struct CaptionBlockLayout {
    // In the order the lines were stacked: the lowest first.
    std::vector<CaptionLine> lines;
    double height = 0.0;  // the top of the highest line above the container's bottom
};

// The lines of a record for a view; without a record, one blank line.
CaptionBlockLayout layoutCaptionBlock(const CaptionRecord* record, QSizeF viewSize, const CaptionLayoutPrefs& prefs,
                                      const CaptionMeasure& measure);

// [back container, fore container] with the line layers, placed in a root layer
// of rootFrame: the bottom block marginPF x H above the bottom edge, the top
// block ending marginPF x H below the top edge.
using CaptionBlock = std::array<std::shared_ptr<TextLayer>, 2>;
CaptionBlock captionBlockLayers(const CaptionBlockLayout& layout, const QRectF& rootFrame, QSizeF viewSize,
                                const CaptionLayoutPrefs& prefs, bool isBottom);

// --- Blocks for a playback time ---------------------------------------------

inline const QString kFstBottomBlock = QStringLiteral("fst.bottom");
inline const QString kFstSndBottomBlock = QStringLiteral("fst.snd.bottom");
inline const QString kSndTopBlock = QStringLiteral("snd.top");

struct CaptionBlockRequest {
    QString name;
    std::optional<CaptionRecord> record;  // none: a blank block
    bool isBottom = true;
};

// The blocks whose caption changed at time ms (the set's lookups move on);
// empty when none did.
std::vector<CaptionBlockRequest> changedCaptionBlocks(MySubtitle& set, qint32 ms);

}  // namespace captions
