/*
 * Paints one playlist row at a time with a single delegate shared by all rows. paint resets the
 * fields, lets the window fill them, draws the selection behind everything and then hands over to
 * drawWithFrame. That asks layout for the positions and draws the parts from back to front. The
 * row layout decides where things go, while this code supplies the text widths and does the
 * painting, so measuring and drawing have to use the same fonts.
 */
#include "playlist/ui/my_cell.h"

#include "playlist/ui/playlist_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Pixel sizes of the small and mini control-size fonts.
constexpr int kTextFontPixels = 11;
constexpr int kBoxFontPixels = 9;
// Selected rows: the gradient's lower end, in a key window and in another one.
constexpr double kKeySelectionAlpha = 0.2;
constexpr double kOtherSelectionAlpha = 0.1;
// Room between the row's edges and the cell, like a table's intercell spacing.
constexpr double kCellInsetX = 4.0;

QFont makeTextFont() {
    QFont font = QApplication::font();
    font.setPixelSize(kTextFontPixels);
    return font;
}

// A fixed-pitch font gives all digits the same width, so box texts with equally many digits
// measure alike.
QFont makeBoxFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(kBoxFontPixels);
    return font;
}

void drawRoundedFrame(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& outline) {
    QPainterPath path;
    path.addRoundedRect(rect, kRowCornerRadius, kRowCornerRadius);
    painter.fillPath(path, fill);
    painter.setPen(QPen(outline, kRowLineWidth));
    painter.drawPath(path);
}

void drawRowText(QPainter& painter, const RowText& text, const QFont& font) {
    painter.setFont(font);
    painter.setPen(text.color);
    painter.drawText(text.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.text);
}

}  // namespace

// The fonts are made once, here; a later change of the application font does not reach them.
MyCell::MyCell(PlaylistWindow* window, QObject* parent)
    : QStyledItemDelegate(parent), window_(window), textFont_(makeTextFont()), boxFont_(makeBoxFont()) {}

QRectF MyCell::cellFrame(const QRect& rowRect) {
    // A row 200 wide starting at x = 0 gives a cell from 4 to 196, 192 wide. The height is
    // unchanged.
    return QRectF(rowRect).adjusted(kCellInsetX, 0, -kCellInsetX, 0);
}

void MyCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    // The fields are shared by all rows, so whatever the window leaves unset would otherwise still
    // show the previous row's value.
    fields = PlaylistCellFields();
    if (window_) window_->tableViewWillDisplayCell(fields, index.row(), selected);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // Drawn first, so that the row's frame, text and boxes lie on top of it. State_Active tells
    // whether the view's window is the active one.
    if (selected) highlightSelection(*painter, option.rect, option.state & QStyle::State_Active);
    drawWithFrame(*painter, cellFrame(option.rect));
    painter->restore();
}

RowDrawing MyCell::layout(const QRectF& frame) const {
    // These must be the fonts that drawWithFrame and drawBox paint with, or texts would not fit
    // the rectangles computed from their widths.
    const QFontMetricsF text(textFont_);
    const QFontMetricsF box(boxFont_);
    RowTextMeasure measure;
    measure.textWidth = [text](const QString& s) { return text.horizontalAdvance(s); };
    measure.boxTextWidth = [box](const QString& s) { return box.horizontalAdvance(s); };
    return layoutPlaylistRow(fields, frame, measure);
}

void MyCell::drawWithFrame(QPainter& painter, const QRectF& frame) const {
    const RowDrawing drawing = layout(frame);
    // The frame comes before marker, label and boxes because its fill would cover them.
    if (drawing.currentRowFrame)
        drawRoundedFrame(painter, *drawing.currentRowFrame, row_colors::currentRowFill, row_colors::currentRowOutline);
    if (drawing.marker) drawRowText(painter, *drawing.marker, textFont_);
    if (drawing.label) {
        painter.save();
        // A name longer than its room is cut at the label's edge instead of running under the
        // boxes. The clip is lifted again before the icon and boxes are drawn.
        painter.setClipRect(drawing.label->rect);
        drawRowText(painter, *drawing.label, textFont_);
        painter.restore();
    }
    if (drawing.icon) QIcon(drawing.icon->image).paint(&painter, drawing.icon->rect.toRect());
    for (const RowBox& box : drawing.boxes) drawBox(painter, box, drawing.boxTextColor);
}

void MyCell::drawBox(QPainter& painter, const RowBox& box, const QColor& textColor) const {
    drawRoundedFrame(painter, box.rect, row_colors::boxFill, row_colors::boxOutline);
    // The bar is a plain rectangle; clipping it to a rounded path keeps its corners inside the
    // box's rounded outline. It goes over the box fill and under the text, and the restore ends
    // the clip so the text is not cut by it.
    if (box.bar) {
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(box.barClip, kRowCornerRadius, kRowCornerRadius);
        painter.setClipPath(clip);
        painter.fillRect(*box.bar, box.barColor);
        painter.restore();
    }
    painter.setFont(boxFont_);
    painter.setPen(textColor);
    painter.drawText(box.textRect, Qt::AlignCenter | Qt::TextSingleLine, box.text);
}

// Runs straight down the row, from opaque white at the top to white at alpha 0.2 in the active
// window or 0.1 in another one, where the background shows through more.
void MyCell::highlightSelection(QPainter& painter, const QRectF& rowRect, bool windowIsKey) {
    QLinearGradient gradient(rowRect.topLeft(), rowRect.bottomLeft());
    gradient.setColorAt(0.0, Qt::white);
    QColor end = Qt::white;
    end.setAlphaF(static_cast<float>(windowIsKey ? kKeySelectionAlpha : kOtherSelectionAlpha));
    gradient.setColorAt(1.0, end);
    painter.fillRect(rowRect, gradient);
}
