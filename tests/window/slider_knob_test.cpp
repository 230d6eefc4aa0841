// The control bar's sliders draw their knob from the knob images: the bright one
// while the slider can be moved, the grey one, still fully opaque, while it cannot;
// centred on the value point at either end of the track.
#include "controller/ui/value_slider.h"

#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// The fills of knobalt.svg and knob.svg.
const QColor kEnabledKnob(255, 255, 255);
const QColor kDisabledKnob(0x8c, 0x8c, 0x8c);
constexpr int kKnobImageHalf = 8;  // the 16-point image's half side, the track's inset
constexpr int kInsideKnob = 4;     // well inside the drawn disc (radius 5.75)
constexpr int kOutsideKnob = 9;    // past the image's edge

struct KnobCase {
    const char* name;
    bool enabled;
    double value;  // of a maximum of 10
    QColor knob;
};

const KnobCase kCases[] = {
    {"enabled at the start", true, 0.0, kEnabledKnob},
    {"enabled at the end", true, 10.0, kEnabledKnob},
    {"disabled in the middle", false, 5.0, kDisabledKnob},
};

QImage renderSlider(const KnobCase& c) {
    ValueSlider slider(QStringLiteral("timeSlider"));
    QPalette dark = slider.palette();
    dark.setColor(QPalette::Window, Qt::black);
    slider.setPalette(dark);
    slider.setAutoFillBackground(true);
    slider.resize(200, slider.sizeHint().height());
    slider.setMaxValue(10.0);
    slider.setDoubleValue(c.value);
    slider.setEnabled(c.enabled);
    return slider.grab().toImage();
}

TEST(SliderKnob, DrawsTheImageOfItsStateCentredOnTheValue) {
    for (const KnobCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QImage image = renderSlider(c);
        const double track = image.width() - 2 * kKnobImageHalf;
        const int x = kKnobImageHalf + static_cast<int>(c.value / 10.0 * track + 0.5);
        const int y = image.height() / 2;
        for (const QPoint inside : {QPoint(x, y), QPoint(x - kInsideKnob, y), QPoint(x + kInsideKnob, y),
                                    QPoint(x, y - kInsideKnob), QPoint(x, y + kInsideKnob)}) {
            EXPECT_EQ(image.pixelColor(inside), c.knob) << inside.x() << "," << inside.y();
        }
        for (const QPoint outside : {QPoint(x - kOutsideKnob, y), QPoint(x + kOutsideKnob, y)}) {
            if (image.rect().contains(outside)) {
                EXPECT_NE(image.pixelColor(outside), c.knob) << outside.x() << "," << outside.y();
            }
        }
    }
}

}  // namespace
