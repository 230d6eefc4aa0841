/*
 * Sorts a QVariant into one of a few kinds by its type id, and the scalar getters each switch over
 * that kind. Text passes through one number parser that turns unreadable and non-finite input into
 * 0, and doubles are saturated before they are narrowed, so no cast leaves its target's range.
 * Byte arrays and dictionaries are matched by exact type instead, with no conversion from text.
 * Nothing is shared between calls.
 */
#include "platform/defaults_values.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

enum class Kind { Other, Boolean, Integer, Unsigned, Real, Text };

// A type not listed, such as QChar, QByteArray or an invalid QVariant, lands in Other and reads as
// the getter's empty value.
Kind kindOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return Kind::Boolean;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: return Kind::Integer;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return Kind::Unsigned;
    case QMetaType::Float:
    case QMetaType::Double: return Kind::Real;
    case QMetaType::QString: return Kind::Text;
    default: return Kind::Other;
    }
}

qint64 truncated(double value) {
    // Out of range (and NaN) has no integer meaning; saturate rather than invoke UB.
    if (std::isnan(value)) return 0;
    // This literal rounds up to 2^63, one past the largest qint64, so the comparison must be >=:
    // 2^63 itself would overflow the cast. The next smaller double is 2^63 - 1024, which fits.
    constexpr double limit = 9223372036854775807.0;
    if (value >= limit) return std::numeric_limits<qint64>::max();
    if (value <= -limit) return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// "nan" and "inf" read as numbers to QString; a setting has no use for them.
double numberInText(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

// A double beyond a float's range has no float value (the cast is undefined);
// it saturates like the integer getter does.
float nearestFloat(double value) {
    constexpr double limit = std::numeric_limits<float>::max();
    // NaN is tested first because std::clamp would hand it back unchanged.
    return std::isnan(value) ? 0.0f : float(std::clamp(value, -limit, limit));
}

}  // namespace

qint64 integerFromValue(const QVariant& value) {
    switch (kindOf(value)) {
    case Kind::Boolean: return value.toBool() ? 1 : 0;
    case Kind::Integer: return value.toLongLong();
    case Kind::Unsigned: return qint64(value.toULongLong());
    case Kind::Real: return truncated(value.toDouble());
    case Kind::Text: {
        bool ok = false;
        // Whole numbers are parsed directly because a double loses digits above 2^53:
        // "9007199254740993" stays exact here. "2.9" fails this parse and reaches truncated(),
        // which gives 2.
        const qint64 whole = value.toString().trimmed().toLongLong(&ok);
        return ok ? whole : truncated(numberInText(value.toString()));
    }
    case Kind::Other: return 0;
    }
    return 0;
}

float floatFromValue(const QVariant& value) {
    switch (kindOf(value)) {
    case Kind::Boolean: return value.toBool() ? 1.0f : 0.0f;
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Real: return nearestFloat(value.toDouble());
    case Kind::Text: return nearestFloat(numberInText(value.toString()));
    case Kind::Other: return 0.0f;
    }
    return 0.0f;
}

bool boolFromValue(const QVariant& value) {
    switch (kindOf(value)) {
    case Kind::Boolean: return value.toBool();
    case Kind::Integer:
    // A negative integer wraps to a large unsigned value, which is still not zero, so -1 reads as
    // true.
    case Kind::Unsigned: return value.toULongLong() != 0;
    case Kind::Real: return value.toDouble() != 0.0;
    case Kind::Text: {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        // Other words, "no" among them, hold no number and come out false, as does "0.0".
        return numberInText(text) != 0.0;
    }
    case Kind::Other: return false;
    }
    return false;
}

QString shortestFloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the length comes from the end pointer. The longest
    // float text is well under 32 characters.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString stringFromValue(const QVariant& value) {
    switch (kindOf(value)) {
    case Kind::Boolean: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Text: return value.toString();
    case Kind::Real:
        // Floats must not take this path: widened to double, 0.03f would print its extra digits,
        // 0.029999999329447746.
        if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        return shortestFloatText(value.toFloat());
    case Kind::Other: return {};
    }
    return {};
}

bool holdsNonFiniteNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double: return !std::isfinite(value.toDouble());
    case QMetaType::QVariantList:
        return std::ranges::any_of(value.toList(), [](const QVariant& element) { return holdsNonFiniteNumber(element); });
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // Turning a hash into a map lets one loop serve both; iterating a QVariantMap yields its
        // values, and nested containers recurse.
        const QVariantMap map = value.toMap();
        return std::ranges::any_of(map, [](const QVariant& element) { return holdsNonFiniteNumber(element); });
    }
    default: return false;
    }
}

QByteArray dataFromValue(const QVariant& value) {
    // The type check keeps text out, which toByteArray() would otherwise convert to bytes.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QVariantMap dictionaryFromValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash) return value.toMap();
    return {};
}
