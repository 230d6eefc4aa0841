/*
 * Computes the rectangles, texts and colours of one playlist row and returns them as a RowDrawing.
 * layoutPlaylistRow chooses the group or the file layout by the cell's mode. Both pass their main
 * text through shortenedRowText, and a file row then gets a second line of boxes placed from left
 * to right. Nothing is kept between calls: all positions derive from the frame passed in, and text
 * widths come from the caller's measure functions.
 */
#include "playlist/playlist_row_layout.h"

namespace {

// Group row: the title's frame from the row's origin, its shortening.
constexpr double kTitleInsetX = 5.0;
constexpr double kTextInsetY = 2.0;
constexpr double kTextLineHeight = 17.0;
// These two counts feed shortenedRowText: the first is taken off the number of characters that
// would fit, the second is the length of the tail kept after the ellipsis.
constexpr int kTitleDropFirst = 17;
constexpr int kTitleKeepLast = 14;
// Group row icon: a 16-point square; the file icon sits one point lower.
constexpr double kIconSide = 16.0;
constexpr double kIconInsetX = 2.0;
constexpr double kFileIconInsetY = 1.0;
// File row: marker and name frames, the name's shortening.
constexpr double kMarkerInsetX = 2.0;
constexpr double kMarkerWidth = 8.0;
constexpr double kNameInsetX = 12.0;
constexpr int kNameDropFirst = 14;
constexpr int kNameKeepLast = 11;
// File row boxes on the second line.
constexpr double kBoxTop = 21.0;
constexpr double kBoxHeight = 13.0;
constexpr double kBoxTextHeight = 10.0;
constexpr double kFirstBoxX = 12.0;
constexpr double kSizeBoxWidth = 50.0;
// The size box ends at 12 + 50 = 62, and the usual gap of 3 gives 65. This must be changed
// together with those constants.
constexpr double kBoxAfterSizeX = 65.0;
constexpr double kBoxTextPadding = 8.0;  // added to a label's width
constexpr double kBoxGap = 3.0;
// The played bar inside the size box: one point in from the box on every side.
constexpr double kBarInset = 1.0;
// Narrower than this, a bar is the rounding noise of a fraction of 0.04 or less.
constexpr double kNoBarWidth = 1e-6;

const QString kEllipsis = QStringLiteral("…");

RowText shortenedLabel(const QString& text, const QRectF& rect, const QColor& color, const RowTextMeasure& measure,
                       int dropFirst, int keepLast) {
    return RowText{rect, shortenedRowText(text, measure.textWidth(text), dropFirst, keepLast), color};
}

QString iconFor(const PlaylistCellFields& cell) {
    const bool current = cell.isCurrent();
    // Being current outranks being selected, and the file group has no separate image for
    // selection.
    if (cell.myFileFolder == kFileGroupKind)
        return current ? QStringLiteral(":/images/filealt.svg") : QStringLiteral(":/images/file.svg");
    if (current) return QStringLiteral(":/images/folderalt.svg");
    return cell.myFileIsSelected ? QStringLiteral(":/images/folderbk.svg") : QStringLiteral(":/images/folder.svg");
}

void layoutGroupRow(RowDrawing& drawing, const PlaylistCellFields& cell, const QRectF& f, const RowTextMeasure& m) {
    // The current group keeps its own colour even when it is selected.
    const QColor color = cell.isCurrent()      ? row_colors::currentGroupTitle
                         : cell.myFileIsSelected ? row_colors::selectedText
                                                 : row_colors::text;
    if (cell.myFileTitle) {
        const QRectF rect(f.x() + kTitleInsetX, f.y() + kTextInsetY, f.width(), kTextLineHeight);
        drawing.label = shortenedLabel(*cell.myFileTitle, rect, color, m, kTitleDropFirst, kTitleKeepLast);
    }
    if (!cell.myFileFolder) return;
    const double iconY = cell.myFileFolder == kFileGroupKind ? f.y() + kFileIconInsetY : f.y();
    drawing.icon = RowIcon{QRectF(f.x() + kIconInsetX, iconY, kIconSide, kIconSide), iconFor(cell)};
}

RowBox boxAt(double x, double width, double y, const QString& text) {
    RowBox box;
    box.rect = QRectF(x, y + kBoxTop, width, kBoxHeight);
    // The text rectangle is centred vertically in the box: for a row at y = 0 the box spans 21 to
    // 34, its centre is 27.5, and the text spans 22.5 to 32.5.
    box.textRect = QRectF(x, box.rect.center().y() - kBoxTextHeight / 2, width, kBoxTextHeight);
    box.text = text;
    return box;
}

RowBox sizeBox(const PlaylistCellFields& cell, const QRectF& f) {
    // The size is dereferenced unchecked, so the caller must have made sure it is set, as
    // layoutBoxes does.
    RowBox box = boxAt(f.x() + kFirstBoxX, kSizeBoxWidth, f.y(), *cell.myFileSize);
    box.barClip = box.rect.adjusted(kBarInset, kBarInset, -kBarInset, -kBarInset);
    box.barColor = cell.isCurrent() ? row_colors::currentPlayedBar : row_colors::otherPlayedBar;
    const std::optional<double> fraction = cellFraction(cell);
    if (fraction && *fraction > 0.0) {
        // A fraction of 0.5 gives 0.5 * 50 - 2 = 23 points, and 1.0 gives 48, the full width of
        // barClip. A fraction above 1 makes the bar wider than barClip, which is why it has to be
        // drawn clipped.
        const double width = *fraction * kSizeBoxWidth - 2 * kBarInset;
        if (width > kNoBarWidth) box.bar = QRectF(box.barClip.topLeft(), QSizeF(width, box.barClip.height()));
    }
    return box;
}

void layoutBoxes(RowDrawing& drawing, const PlaylistCellFields& cell, const QRectF& f, const RowTextMeasure& m) {
    // Without a size the first label takes the size box's place at the left edge.
    double x = f.x() + kFirstBoxX;
    if (cell.myFileSize) {
        drawing.boxes.push_back(sizeBox(cell, f));
        x = f.x() + kBoxAfterSizeX;
    }
    // Missing values are dropped before any placing, so an empty caption slot leaves no gap
    // between the boxes.
    std::vector<QString> labels;
    if (cell.myFileType) labels.push_back(*cell.myFileType);
    for (const std::optional<QString>& sub : cell.myFileSubs)
        if (sub) labels.push_back(*sub);
    for (const QString& label : labels) {
        // A label 20 points wide gets a box of 28; placed at 65, it puts the next box at 65 + 28 +
        // 3 = 96.
        const double width = m.boxTextWidth(label) + kBoxTextPadding;
        drawing.boxes.push_back(boxAt(x, width, f.y(), label));
        x += width + kBoxGap;
    }
}

void layoutFileRow(RowDrawing& drawing, const PlaylistCellFields& cell, const QRectF& f, const RowTextMeasure& m) {
    if (cell.isCurrent()) drawing.currentRowFrame = QRectF(f.x(), f.y(), f.width() + 1, f.height());
    const QColor color = cell.myFileIsSelected ? row_colors::selectedText : row_colors::text;
    if (cell.myFileName) {
        QString name = *cell.myFileName;
        // A name that is nothing but a one-character marker stays whole as the label, so that the
        // label does not end up empty.
        if (name.startsWith(kNotDoneMarker) && name.size() >= 2) {
            const QRectF rect(f.x() + kMarkerInsetX, f.y() + kTextInsetY, kMarkerWidth, kTextLineHeight);
            drawing.marker = RowText{rect, kNotDoneMarker, color};
            // The marker comes off before the name is measured, so it counts neither towards the
            // width limit nor among the characters kept.
            name = name.mid(kNotDoneMarker.size());
        }
        // The width shrinks by the same inset that moves the left edge, which keeps the right edge
        // on the frame's.
        const QRectF rect(f.x() + kNameInsetX, f.y() + kTextInsetY, f.width() - kNameInsetX, kTextLineHeight);
        drawing.label = shortenedLabel(name, rect, color, m, kNameDropFirst, kNameKeepLast);
    }
    layoutBoxes(drawing, cell, f, m);
}

}  // namespace

QString shortenedRowText(const QString& text, double width, int dropFirst, int keepLast) {
    // The empty check also protects the division by the text's length below.
    if (width <= kLongestRowTextWidth || text.isEmpty()) return text;
    // The average character width decides how many characters fit. A name of 40 characters 400
    // points wide averages 10, so 28 fit; less 14 leaves the first 14, and with the ellipsis and
    // the last 11 the result has 26.
    const int keepFirst = static_cast<int>(kLongestRowTextWidth / (width / text.size())) - dropFirst;
    // A text of a few very wide characters would keep a negative count or
    // overlap its own tail; it is shown whole and clipped instead.
    if (keepFirst <= 0 || keepFirst + keepLast >= text.size()) return text;
    return text.left(keepFirst) + kEllipsis + text.right(keepLast);
}

std::optional<double> cellFraction(const PlaylistCellFields& cell) {
    if (!cell.myFileQuater) return std::nullopt;
    bool ok = false;
    const double fraction = cell.myFileQuater->toDouble(&ok);
    if (!ok) return std::nullopt;
    return fraction;
}

RowDrawing layoutPlaylistRow(const PlaylistCellFields& cell, const QRectF& frame, const RowTextMeasure& measure) {
    RowDrawing drawing;
    // Box text follows selection alone; being current does not change it. A mode other than the
    // two below returns a drawing with nothing but this colour.
    drawing.boxTextColor = cell.myFileIsSelected ? row_colors::selectedBoxText : row_colors::boxText;
    if (cell.myFileMode == kGroupRowMode)
        layoutGroupRow(drawing, cell, frame, measure);
    else if (cell.myFileMode == kFileRowMode)
        layoutFileRow(drawing, cell, frame, measure);
    return drawing;
}
