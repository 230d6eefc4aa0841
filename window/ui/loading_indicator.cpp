/*
 * Draws a bright arc turning over a faint ring. The timer advances the angle and repaints;
 * starting and stopping it also shows and hides the widget.
 */
#include "window/ui/loading_indicator.h"

#include <QPainter>

namespace {
constexpr int kSize = 48;            // diameter of the ring in points
constexpr int kFrameMs = 16;         // about 60 frames a second
constexpr int kDegreesPerFrame = 6;  // one turn a second
}  // namespace

LoadingIndicator::LoadingIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pi"));
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // 360 / 6 = 60 steps of 16 ms make a turn of about 0.96 seconds.
        angle_ = (angle_ + kDegreesPerFrame) % 360;
        update();
    });
}

void LoadingIndicator::startAnimation() {
    if (parentWidget()) move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
    show();
    raise();
    timer_.start();
}

void LoadingIndicator::stopAnimation() {
    timer_.stop();
    hide();
}

void LoadingIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 5-point pen reaches 2.5 points outside its path, so the inset keeps the ring unclipped.
    const QRectF ring = QRectF(rect()).adjusted(5, 5, -5, -5);
    p.setPen(QPen(QColor(255, 255, 255, 60), 5));
    p.drawEllipse(ring);
    p.setPen(QPen(QColor(255, 255, 255, 230), 5, Qt::SolidLine, Qt::RoundCap));
    // Qt takes sixteenths of a degree, counter-clockwise; the minus turns the arc clockwise.
    p.drawArc(ring, -angle_ * 16, 100 * 16);
}
