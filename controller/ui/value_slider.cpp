/*
 * Draws a horizontal slider by hand and turns left-button presses and drags into values.
 * trackRect() is the shared geometry: valueAt() maps a pointer position to a value through it and
 * knobRect() maps the value back to a position, so the knob lands under the pointer. Pointer input
 * goes through moveTo(), which emits moved(). setDoubleValue() and setMaxValue() only store and
 * repaint, so code that sets the slider does not set off its own handler.
 */
#include "controller/ui/value_slider.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QSysInfo>
#include <algorithm>

namespace {

constexpr double kTrackHeight = 4.0;
// Accent of the lit part: a warm orange, the colour of the on-screen messages.
const QColor kLitColor(255, 127, 0);
const QColor kTrackColor(255, 255, 255, 70);
constexpr double kDisabledTrackOpacity = 0.35;

// The knob is an image of this side, drawn at the knob rectangle's origin moved
// left and down by these offsets (the alternative system's images sit a point further left).
constexpr double kKnobImageSide = 16.0;
constexpr double kKnobImageShiftLeft = 2.0;
constexpr double kKnobImageShiftLeftAlternative = 3.0;
constexpr double kKnobImageShiftDown = 2.0;
// The knob rectangle around the value point: with the shifts above the image is centred on it.
constexpr double kKnobRectWidth = kKnobImageSide - 2 * kKnobImageShiftLeft;
// The rectangle is 12 wide and 20 high. Its top lies 10 above the value point, and the shift of 2
// down puts the image's top 8 above it, half of 16.
constexpr double kKnobRectHeight = kKnobImageSide + 2 * kKnobImageShiftDown;

// The system whose knob images have their own drawings ("x_knob", "x_knobalt").
bool isAlternativeSystem() { return QSysInfo::productVersion().contains(QStringLiteral("10.10")); }

// "knobalt" while the slider can be moved, "knob" while it cannot.
const QIcon& knobImage(bool enabled) {
    // Built once, at the first call, rather than during static initialisation. The first index
    // picks the system, the second the enabled state.
    static const QIcon images[2][2] = {
        {QIcon(QStringLiteral(":/images/knob.svg")), QIcon(QStringLiteral(":/images/knobalt.svg"))},
        {QIcon(QStringLiteral(":/images/x_knob.svg")), QIcon(QStringLiteral(":/images/x_knobalt.svg"))}};
    return images[isAlternativeSystem() ? 1 : 0][enabled ? 1 : 0];
}

}  // namespace

ValueSlider::ValueSlider(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The clamp needs a maximum of at least 0, which setMaxValue() keeps. With a maximum of 0 the
// value can only be 0.
void ValueSlider::setDoubleValue(double value) {
    value = std::clamp(value, 0.0, maximum_);
    if (value == value_) return;
    value_ = value;
    update();
}

// The value is cut, not rescaled: 90 under a new maximum of 60 becomes 60, without moved().
void ValueSlider::setMaxValue(double maximum) {
    maximum_ = std::max(maximum, 0.0);
    value_ = std::min(value_, maximum_);
    update();
}

QSize ValueSlider::sizeHint() const { return {160, static_cast<int>(kKnobImageSide) + 2}; }
QSize ValueSlider::minimumSizeHint() const { return {40, sizeHint().height()}; }

// The inset of half a knob image keeps the knob inside the widget at both ends: a width of 160
// gives a track from 8 to 152. The minimum width of 1 keeps valueAt() from dividing by zero.
QRectF ValueSlider::trackRect() const {
    const double inset = kKnobImageSide / 2.0;
    return {inset, (height() - kTrackHeight) / 2.0, std::max(width() - 2 * inset, 1.0), kTrackHeight};
}

// On that 160-wide widget with a maximum of 120, x = 80 gives (80 - 8) / 144 = 0.5, so 60.
// Positions past either end, as in a drag that leaves the widget, give 0 or the maximum.
double ValueSlider::valueAt(double x) const {
    const QRectF track = trackRect();
    const double fraction = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return fraction * maximum_;
}

void ValueSlider::moveTo(double x) {
    // Stored before the signal, because handlers read the new value from doubleValue().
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

void ValueSlider::changeEvent(QEvent* event) {
    // A disabled widget gets no mouse events, so the release that ends a drag could be missed and
    // dragging_ would stay set.
    if (event->type() == QEvent::EnabledChange) dragging_ = false;
    QWidget::changeEvent(event);
}

QRectF ValueSlider::knobRect() const {
    const QRectF track = trackRect();
    // A maximum of 0 puts the knob at the left end instead of dividing 0 by 0.
    const double fraction = maximum_ > 0.0 ? value_ / maximum_ : 0.0;
    const QPointF value(track.left() + fraction * track.width(), height() / 2.0);
    return {value.x() - kKnobRectWidth / 2.0, value.y() - kKnobRectHeight / 2.0, kKnobRectWidth, kKnobRectHeight};
}

void ValueSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : kDisabledTrackOpacity);
    const QRectF track = trackRect();
    const double radius = kTrackHeight / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrackColor);
    painter.drawRoundedRect(track, radius, radius);

    const QRectF knob = knobRect();
    const double valueX = knob.center().x();
    painter.setBrush(kLitColor);
    painter.drawRoundedRect(QRectF(track.left(), track.top(), valueX - track.left(), track.height()), radius, radius);
    painter.setOpacity(1.0);
    drawKnob(painter, knob);
}

void ValueSlider::drawKnob(QPainter& painter, const QRectF& knob) const {
    const double left = isAlternativeSystem() ? kKnobImageShiftLeftAlternative : kKnobImageShiftLeft;
    const QPointF origin(knob.x() - left, knob.y() + kKnobImageShiftDown);
    const QSize side(static_cast<int>(kKnobImageSide), static_cast<int>(kKnobImageSide));
    // At a device pixel ratio of 2 the image can be 32 by 32 pixels, so the source rectangle below
    // is in image pixels and the target in widget points.
    const QPixmap image = knobImage(isEnabled()).pixmap(side, painter.device()->devicePixelRatioF());
    painter.drawPixmap(QRectF(origin, QSizeF(side)), image, QRectF(image.rect()));
}
