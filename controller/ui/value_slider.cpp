#include "controller/ui/value_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double kTrackHeight = 4.0;
constexpr double kKnobRadius = 5.0;
constexpr double kKnobHoverRadius = 7.0;
// Accent of the lit part: a warm orange, the colour of the on-screen messages.
const QColor kLitColor(255, 127, 0);
const QColor kTrackColor(255, 255, 255, 70);
const QColor kKnobColor(255, 255, 255);
constexpr double kDisabledOpacity = 0.35;

}  // namespace

ValueSlider::ValueSlider(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ValueSlider::setDoubleValue(double value) {
    value = std::clamp(value, 0.0, maximum_);
    if (value == value_) return;
    value_ = value;
    update();
}

void ValueSlider::setMaxValue(double maximum) {
    maximum_ = std::max(maximum, 0.0);
    value_ = std::min(value_, maximum_);
    update();
}

QSize ValueSlider::sizeHint() const { return {160, 2 * static_cast<int>(kKnobHoverRadius) + 4}; }
QSize ValueSlider::minimumSizeHint() const { return {40, sizeHint().height()}; }

QRectF ValueSlider::trackRect() const {
    const double inset = kKnobHoverRadius;
    return {inset, (height() - kTrackHeight) / 2.0, std::max(width() - 2 * inset, 1.0), kTrackHeight};
}

double ValueSlider::valueAt(double x) const {
    const QRectF track = trackRect();
    const double fraction = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return fraction * maximum_;
}

void ValueSlider::moveTo(double x) {
    value_ = valueAt(x);
    update();
    emit moved();
}

void ValueSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    moveTo(event->position().x());
}

void ValueSlider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) moveTo(event->position().x());
}

void ValueSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

void ValueSlider::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void ValueSlider::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ValueSlider::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) dragging_ = false;
    QWidget::changeEvent(event);
}

void ValueSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
    const QRectF track = trackRect();
    const double radius = kTrackHeight / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrackColor);
    painter.drawRoundedRect(track, radius, radius);

    const double fraction = maximum_ > 0.0 ? value_ / maximum_ : 0.0;
    const double knobX = track.left() + fraction * track.width();
    painter.setBrush(kLitColor);
    painter.drawRoundedRect(QRectF(track.left(), track.top(), knobX - track.left(), track.height()), radius, radius);

    const double knob = hovered_ || dragging_ ? kKnobHoverRadius : kKnobRadius;
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(QPointF(knobX, height() / 2.0 + 1.0), knob, knob);
    painter.setBrush(kKnobColor);
    painter.drawEllipse(QPointF(knobX, height() / 2.0), knob, knob);
}
