// Where the pieces of one playlist row go: the geometry the cell draws, worked
// out from the row's fields, its frame and two text measures, without a
// painter. The cell (playlist/ui/my_cell.h) only paints what this returns, so
// the layout rules are tested here directly.
//
// Frames are in the table's coordinates: x to the right, y downwards.
#pragma once

#include "playlist/playlist_cell_fields.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Row heights of the two modes.
inline constexpr double kFileRowHeight = 38.0;
inline constexpr double kGroupRowHeight = 18.0;

// Names and titles wider than this are shortened in the middle.
inline constexpr double kLongestRowTextWidth = 286.0;

// Colours of the row, as the palette of the playlist window's dark panel.
namespace row_colors {
inline const QColor text(255, 255, 255);
inline const QColor selectedText(0, 0, 0);
inline const QColor currentGroupTitle(71, 144, 248);
inline const QColor boxText = QColor::fromRgbF(1, 1, 1, 0.8f);
inline const QColor selectedBoxText = QColor::fromRgbF(0, 0, 0, 0.9f);
inline const QColor boxFill = QColor::fromRgbF(0, 0, 0, 0.15f);
inline const QColor boxOutline = QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.4f);
inline const QColor currentRowFill = QColor::fromRgbF(1, 1, 1, 0.05f);
inline const QColor currentRowOutline = QColor::fromRgbF(0, 0, 0, 0.05f);
inline const QColor currentPlayedBar = QColor::fromRgbF(1, 1, 1, 0.4f);
inline const QColor otherPlayedBar = QColor::fromRgbF(1, 1, 1, 0.25f);
}  // namespace row_colors

// Corner radius and outline width of the boxes and the current-row frame.
inline constexpr double kRowCornerRadius = 4.0;
inline constexpr double kRowLineWidth = 0.5;

// Text widths in the row's two fonts.
struct RowTextMeasure {
    std::function<double(const QString&)> textWidth;     // names and titles
    std::function<double(const QString&)> boxTextWidth;  // box labels
};

struct RowText {
    QRectF rect;
    QString text;
    QColor color;
};

struct RowBox {
    QRectF rect;
    QRectF textRect;  // the label is centred in it
    QString text;
    // The played bar: drawn inside barClip (a rounded rectangle) when set.
    std::optional<QRectF> bar;
    QRectF barClip;
    QColor barColor;
};

struct RowIcon {
    QRectF rect;
    QString image;  // resource path
};

struct RowDrawing {
    std::optional<QRectF> currentRowFrame;  // the current entry's rounded fill
    std::optional<RowText> marker;           // "●" of an entry not played to the end
    std::optional<RowText> label;            // the name, or the group title
    std::optional<RowIcon> icon;
    std::vector<RowBox> boxes;               // size, type, captions, left to right
    QColor boxTextColor;
};

RowDrawing layoutPlaylistRow(const PlaylistCellFields& cell, const QRectF& frame, const RowTextMeasure& measure);

// The middle shortening of long names: when text is wider than the limit,
// keep the first (int)(limit / (width / length)) - dropFirst characters, "…",
// then the last keepLast characters.
QString shortenedRowText(const QString& text, double width, int dropFirst, int keepLast);

// The played fraction a cell holds, or none (no text, or not a number).
std::optional<double> cellFraction(const PlaylistCellFields& cell);
