/*
 * Writes a window frame as text and reads it back, giving a frame only when all four numbers are
 * usable.
 */
#include "window/saved_frame.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace {

// Enough significant digits for any screen coordinate, never exponent notation.
constexpr int kFrameNumberPrecision = 12;

QString frameNumber(double value) {
    return QString::number(value, 'g', kFrameNumberPrecision);
}

}  // namespace

QString savedFrameString(const Frame& frame) {
    return QStringList{frameNumber(frame.x), frameNumber(frame.y), frameNumber(frame.width),
                       frameNumber(frame.height)}
        .join(QLatin1Char(' '));
}

std::optional<Frame> parseSavedFrame(const QString& text) {
    // Empty parts are kept: a single blank gives two parts and fails the count, and a doubled
    // blank leaves an empty part that fails to convert.
    const QStringList parts = text.split(QLatin1Char(' '));
    constexpr int kFrameParts = 4;
    if (parts.size() < kFrameParts) {
        return std::nullopt;
    }
    std::array<double, kFrameParts> numbers{};
    for (int i = 0; i < kFrameParts; ++i) {
        bool ok = false;
        numbers[i] = static_cast<double>(parts[i].toFloat(&ok));
        // toFloat accepts "nan" and "inf", and a nan would pass the size test below, since its
        // comparisons are false.
        if (!ok || !std::isfinite(numbers[i])) {
            return std::nullopt;
        }
    }
    if (numbers[2] <= 0.0 || numbers[3] <= 0.0) {
        return std::nullopt;
    }
    return Frame{numbers[0], numbers[1], numbers[2], numbers[3]};
}
