/*
 * Draws a layer tree over the whole widget, fitting the root to the widget's size and laying out
 * its sublayers both on a resize and before each paint.
 */
#include "platform/ui/layer_view.h"

#include <QPainter>

LayerView::LayerView(std::shared_ptr<Layer> root, QWidget* parent) : QWidget(parent), root_(std::move(root)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LayerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    root_->frame = QRectF(0, 0, width(), height());
    root_->layoutSublayers();
}

void LayerView::paintEvent(QPaintEvent*) {
    // Repeated here so that layers changed since the last resize are laid out before they are
    // drawn.
    root_->frame = QRectF(0, 0, width(), height());
    root_->layoutSublayers();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The root's own frame is the whole view; its sublayers carry the content.
    for (const auto& layer : root_->sublayers()) layer->paint(painter, height());
}
