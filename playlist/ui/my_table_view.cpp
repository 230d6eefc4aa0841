/*
 * Shows a playlist table that can be painted at less than its full width and that reports its
 * scroll position after each paint. swidth_ limits the painting; showingAll_ tells whether it
 * follows the viewport or stays fixed. Wheel events go first to the handler, if one is set, and
 * scroll the table only when it calls scrollWheel. Without a handler they scroll directly.
 */
#include "playlist/ui/my_table_view.h"

#include "platform/notification_center.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

MyTableView::MyTableView(QWidget* parent) : QTableView(parent) {
    setFocusPolicy(Qt::NoFocus);  // acceptsFirstResponder: NO
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes the scroll bar count pixels instead of rows, which visibleOriginY and scrollToOriginY
    // depend on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Drops go between rows and do not overwrite the row under the pointer.
    setDragDropOverwriteMode(false);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The header does not make rows lower than its minimum, so the style's own minimum would
    // stretch small rows.
    verticalHeader()->setMinimumSectionSize(1);
}

void MyTableView::setSwidth(float width) {
    swidth_ = width;
    // Ends the following of the viewport: a width of 120 stays 120 after a resize, until showAll
    // is called.
    showingAll_ = false;
    viewport()->update();
}

void MyTableView::showAll() {
    swidth_ = static_cast<float>(viewport()->width());
    showingAll_ = true;
    viewport()->update();
}

void MyTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (showingAll_) swidth_ = static_cast<float>(viewport()->width());
}

void MyTableView::paintEvent(QPaintEvent* event) {
    // Adding 0.5 before the cut rounds to the nearest pixel: 119.6 paints 120 pixels.
    const QRect drawn(0, 0, static_cast<int>(swidth_ + 0.5f), viewport()->height());
    const QRegion region = event->region().intersected(drawn);
    // With nothing left to paint the base class is skipped, but the origin is still posted below.
    if (!region.isEmpty()) {
        QPaintEvent clipped(region);
        QTableView::paintEvent(&clipped);
    }
    NotificationCenter::defaultCenter().post(kTableViewOriginYNotification, this,
                                             {{QStringLiteral("originy"), visibleOriginY()}});
}

void MyTableView::wheelEvent(QWheelEvent* event) {
    if (wheelHandler_) {
        wheelHandler_(event);
        event->accept();
        // Without this return the table would scroll by itself as well, even during a sideways
        // swipe.
        return;
    }
    scrollWheel(event);
}

// Calls the base class directly; going through wheelEvent would hand the event to the handler
// again, without end.
void MyTableView::scrollWheel(QWheelEvent* event) { QTableView::wheelEvent(event); }

float MyTableView::visibleOriginY() const { return static_cast<float>(verticalScrollBar()->value()); }

void MyTableView::scrollToOriginY(float y) {
    // After a reload the scroll range is only updated later; the origin needs it now.
    updateGeometries();
    // Rounds to a whole pixel, so 40.6 becomes 41; the scroll bar keeps the value within its
    // range.
    verticalScrollBar()->setValue(static_cast<int>(y + 0.5f));
}
