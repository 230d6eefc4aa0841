// A slider of the preferences window that holds a decimal value: the caption
// size (in hundredths of the picture height), the line spacing and the
// margin. Qt's slider counts in integers, so the value is kept in steps of
// a fixed size.
//
// Thread: main thread.
#pragma once

#include <QSlider>
#include <cmath>

class PreferenceSlider : public QSlider {
    Q_OBJECT
public:
    PreferenceSlider(double minimum, double maximum, double step, QWidget* parent = nullptr)
        : QSlider(Qt::Horizontal, parent), step_(step) {
        setRange(toSteps(minimum), toSteps(maximum));
        connect(this, &QSlider::valueChanged, this, [this](int) { emit doubleValueChanged(doubleValue()); });
    }

    double doubleValue() const { return value() * step_; }
    void setDoubleValue(double value) { setValue(toSteps(value)); }
    double minimumDoubleValue() const { return minimum() * step_; }
    double maximumDoubleValue() const { return maximum() * step_; }

signals:
    // Every change, the user's and the program's (block signals to set quietly).
    void doubleValueChanged(double value);

private:
    int toSteps(double value) const { return static_cast<int>(std::lround(value / step_)); }

    double step_;
};
