/*
 * Translates between the loosely typed values of a stored record and the types the model works
 * with. Writers build plain variant lists and maps; readers check the variant's type before
 * converting, because QVariant's own conversions can turn a wrong type into a plausible zero or
 * empty value. The number readers rest on isRecordInteger and isRecordNumber, and the caption
 * delays on those readers in turn. The functions share no state and can be called in any order.
 */
#include "playlist/record_values.h"

#include "platform/defaults_cbor.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The widest whole number a fractional record is read as: just inside qint64,
// so a hand-edited 1e300 saturates instead of overflowing the cast.
constexpr double kWidestRecordInteger = 9.0e18;
}  // namespace

QByteArray archivedData(const QVariantMap& root) { return archivedDataWithRootObject(root); }

std::optional<QVariantMap> unarchivedMap(const QByteArray& data) {
    const QVariant root = unarchiveObjectWithData(data);
    if (root.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return root.toMap();
}

std::optional<QUrl> urlFromValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QUrl) return value.toUrl();
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QString text = value.toString();
    if (QDir::isAbsolutePath(text)) return QUrl::fromLocalFile(text);
    const QUrl url(text);
    if (url.isLocalFile()) return url;
    return std::nullopt;
}

QVariantList urlArray(const QList<QUrl>& urls) {
    QVariantList array;
    array.reserve(urls.size());
    for (const QUrl& url : urls) array.append(url);
    return array;
}

// Elements that give no URL are skipped, so the result can be shorter than the array and positions
// need not match.
QList<QUrl> urlsFromArray(const QVariant& value) {
    QList<QUrl> urls;
    if (value.typeId() != QMetaType::QVariantList) return urls;
    for (const QVariant& element : value.toList())
        if (const std::optional<QUrl> url = urlFromValue(element)) urls.append(*url);
    return urls;
}

QVariantList captionChoiceValue(const CaptionChoice& choice) {
    QVariantList array;
    for (const QString& text : choice) array.append(text);
    return array;
}

CaptionChoice captionChoiceFromValue(const QVariant& value) {
    CaptionChoice choice;
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList) return choice;
    for (const QVariant& element : value.toList())
        if (element.typeId() == QMetaType::QString) choice.append(element.toString());
    return choice;
}

QVariantMap captionDelaysValue(const CaptionDelays& delays) {
    QVariantMap map;
    for (auto it = delays.cbegin(); it != delays.cend(); ++it) map.insert(it.key(), it.value());
    return map;
}

// A delay that is no number is left out rather than read as 0. Values too large are held to the
// 32-bit range: 3000000000 becomes 2147483647.
CaptionDelays captionDelaysFromValue(const QVariant& value) {
    CaptionDelays delays;
    if (value.typeId() != QMetaType::QVariantMap) return delays;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (isRecordNumber(it.value()))
            delays.insert(it.key(), static_cast<qint32>(std::clamp<qint64>(recordInteger(it.value(), 0),
                                                                            std::numeric_limits<qint32>::min(),
                                                                            std::numeric_limits<qint32>::max())));
    return delays;
}

bool isRecordInteger(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// NaN and the infinities come only from a hand edit or damage: no record number.
bool isRecordNumber(const QVariant& value) {
    const bool isFraction = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    return isRecordInteger(value) || (isFraction && std::isfinite(value.toDouble()));
}

double recordDouble(const QVariant& value, double fallback) {
    return isRecordNumber(value) ? value.toDouble() : fallback;
}

// Integers skip the detour through double, which cannot hold every whole number above 2^53.
// Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2.
qint64 recordInteger(const QVariant& value, qint64 fallback) {
    if (isRecordInteger(value)) return value.toLongLong();
    if (!isRecordNumber(value)) return fallback;
    return static_cast<qint64>(std::clamp(value.toDouble(), -kWidestRecordInteger, kWidestRecordInteger));
}

// A fraction is not taken as a boolean: 1.0 gives the fallback, and so does a text such as "true".
bool recordBool(const QVariant& value, bool fallback) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (isRecordInteger(value)) return value.toLongLong() != 0;
    return fallback;
}

std::optional<QString> recordText(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

QVariantMap mapAt(const QVariantMap& map, const QString& key) {
    const auto found = map.constFind(key);
    if (found == map.cend() || found->typeId() != QMetaType::QVariantMap) return {};
    return found->toMap();
}

// Unlike mapAt, this keeps an empty stored map apart from a missing or mistyped one.
std::optional<QVariantMap> optionalMapAt(const QVariantMap& map, const QString& key) {
    const auto found = map.constFind(key);
    if (found == map.cend() || found->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return found->toMap();
}

QString recordTimeStamp(const QDateTime& now) {
    // Milliseconds of the second, taken from the epoch count as the stored
    // format has always done, so old and new stamps stay comparable.
    const qint64 milliseconds = now.toMSecsSinceEpoch() % 1000;
    // Padding to three digits keeps the stamps equally long: 7 ms is written .007, which sorts
    // before .120, where a bare .7 would sort after it.
    return QStringLiteral("%1.%2")
        .arg(now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .arg(milliseconds, 3, 10, QLatin1Char('0'));
}
