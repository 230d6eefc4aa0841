#include "controller/time_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString representHMSfromSEC(double seconds) {
    // NaN and negative positions come from an engine that has no clock yet;
    // they show as the start rather than as garbage.
    if (!(seconds > 0.0)) seconds = 0.0;
    constexpr double largestWholeSeconds = static_cast<double>(std::numeric_limits<qint64>::max() / 2);
    const qint64 t = static_cast<qint64>(std::min(std::trunc(seconds), largestWholeSeconds));
    return QString::asprintf("%02lld:%02lld:%02lld", t / 3600, (t / 60) % 60, t % 60);
}
