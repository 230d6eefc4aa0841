// The sliders of the control bar (time and volume): a thin rounded track whose
// played part is lit, and the knob image ("knobalt", or "knob" while disabled). Values
// are doubles between 0 and a maximum (the time slider's maximum is the
// movie's duration in seconds). A click jumps to the point clicked; dragging
// reports every move, as the seek protocol expects.
#pragma once

#include <QWidget>

class ValueSlider : public QWidget {
    Q_OBJECT
public:
    explicit ValueSlider(const QString& objectName, QWidget* parent = nullptr);

    double doubleValue() const { return value_; }
    void setDoubleValue(double value);  // does not emit moved()
    double maxValue() const { return maximum_; }
    void setMaxValue(double maximum);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user moved the knob (click or drag); doubleValue() is the new value.
    void moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRectF trackRect() const;
    // The knob's rectangle around the value point, in widget coordinates (y down).
    QRectF knobRect() const;
    // The knob image, at full opacity whatever the track's.
    void drawKnob(class QPainter& painter, const QRectF& knob) const;
    double valueAt(double x) const;
    void moveTo(double x);

    double value_ = 0.0;
    double maximum_ = 1.0;
    bool dragging_ = false;
};
