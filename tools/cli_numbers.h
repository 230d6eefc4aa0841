// Numbers on zembrix-cli's command line. QString reads "nan", "inf" and
// "1e400" as doubles, and a NaN passes every "< 0" test, so each option names
// its range here and anything outside it, or not a finite number, is a usage
// error that says which option and which range.
#pragma once

#include "tools/cli_command.h"

#include <QString>
#include <cmath>
#include <optional>

// The option's value when it is a finite number within [low, high]; otherwise
// says so on standard error and answers nullopt.
inline std::optional<double> numberOption(const QString& option, const QString& text, double low, double high) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok && std::isfinite(value) && value >= low && value <= high) return value;
    printError(QStringLiteral("%1 takes a number from %2 to %3, not \"%4\"").arg(option).arg(low).arg(high).arg(text));
    return std::nullopt;
}

// The same for a whole number.
inline std::optional<qint64> wholeNumberOption(const QString& option, const QString& text, qint64 low, qint64 high) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok && value >= low && value <= high) return value;
    printError(QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\"").arg(option).arg(low).arg(high).arg(text));
    return std::nullopt;
}
