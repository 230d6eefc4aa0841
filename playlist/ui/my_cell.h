// The cell that draws every row of the playlist table. Before a row is drawn
// the playlist window fills the cell's fields (tableViewWillDisplayCell); the cell
// then paints what playlist_row_layout.h places: the current-row frame, the
// marker and name with its boxes, or the group icon and title. Selected rows
// get a white gradient behind them.
//
// Thread: main thread.
#pragma once

#include "playlist/playlist_cell_fields.h"
#include "playlist/playlist_row_layout.h"

#include <QFont>
#include <QStyledItemDelegate>

class PlaylistWindow;

class MyCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    MyCell(PlaylistWindow* window, QObject* parent = nullptr);

    // What the row being drawn shows; filled for each draw.
    mutable PlaylistCellFields fields;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The cell's frame inside a row: rows keep a little room on both sides.
    static QRectF cellFrame(const QRect& rowRect);

    // drawWithFrame:inView: — paints the fields in frame.
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;
    // highlightSelectionInClipRect: for one selected row.
    static void highlightSelection(QPainter& painter, const QRectF& rowRect, bool windowIsKey);

    // What drawWithFrame would draw for the current fields.
    RowDrawing layout(const QRectF& frame) const;

    const QFont& textFont() const { return textFont_; }
    const QFont& boxFont() const { return boxFont_; }

private:
    void drawBox(QPainter& painter, const RowBox& box, const QColor& textColor) const;

    PlaylistWindow* window_;
    QFont textFont_;  // the small control-size system font
    QFont boxFont_;   // a monospaced font at the mini control size
};
