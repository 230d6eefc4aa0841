/*
 * Pins the child views to the content's edges on each resize, then emits resized; the setters lay
 * nothing out, so a view set later waits for relayout() or the next resize.
 */
#include "window/ui/content_view.h"

#include <QResizeEvent>

ContentView::ContentView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("contentView"));
}

void ContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
    emit resized(event->size());
}

void ContentView::relayout() {
    for (QWidget* view : fullViews_) view->setGeometry(rect());
    if (titleBar_) titleBar_->setGeometry(0, 0, width(), titleBar_->sizeHint().height());
    if (controlBar_) {
        const int h = controlBar_->sizeHint().height();
        controlBar_->setGeometry(0, height() - h, width(), h);
    }
}
