/*
 * Renders a stored value as JSON for display. toJson walks the tree and passes byte arrays to
 * bytesToJson, which tries to decode them and calls toJson again on what it finds. The archive
 * depth handed along grows only when bytes are opened, not for ordinary lists and maps.
 */
#include "platform/defaults_json.h"

#include "platform/defaults_cbor.h"
#include "platform/defaults_values.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <limits>

namespace {

// Archives may hold archives (a bookmark inside a record); this bounds how deep
// the view opens them, so a hostile value cannot recurse without end.
constexpr int kMaxArchiveNesting = 8;

QJsonValue toJson(const QVariant& value, int archiveDepth);

QJsonValue bytesToJson(const QByteArray& bytes, int archiveDepth) {
    // Archives are opened at depths 0 to 7; one found at depth 8 is shown as base64.
    if (archiveDepth < kMaxArchiveNesting && !bytes.isEmpty()) {
        const std::optional<QVariant> archive = decodeCborValue(bytes);
        const bool isTree = archive && (archive->typeId() == QMetaType::QVariantMap
                                        || archive->typeId() == QMetaType::QVariantList);
        // Short binary data often happens to be valid CBOR: the single byte 0x01 decodes as the
        // integer 1. Requiring a map or list keeps such data as base64, here "AQ==".
        if (isTree) return toJson(*archive, archiveDepth + 1);
    }
    return QString::fromLatin1(bytes.toBase64());
}

QJsonValue toJson(const QVariant& value, int archiveDepth) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return QJsonValue::Null;
    case QMetaType::Bool: return value.toBool();
    // Widening 0.03f directly would show as 0.029999999329…; going through its short text gives
    // the double nearest to 0.03.
    case QMetaType::Float: return shortestFloatText(value.toFloat()).toDouble();
    case QMetaType::Double: return value.toDouble();
    case QMetaType::ULongLong:
        // Above the qint64 range a double keeps the size of the number but not its last digits;
        // toLongLong could not hold it.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return value.toDouble();
        return value.toLongLong();
    case QMetaType::QString: return value.toString();
    case QMetaType::QUrl: return value.toUrl().toString();
    case QMetaType::QByteArray: return bytesToJson(value.toByteArray(), archiveDepth);
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& item : value.toList()) array.append(toJson(item, archiveDepth));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject object;
        // Converting first lets one loop serve both types; a hash becomes a sorted map here.
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) object.insert(it.key(), toJson(it.value(), archiveDepth));
        return object;
    }
    default:
        // Takes the remaining integer types, such as int and uint; what cannot become a number is
        // shown as text.
        if (value.canConvert<qint64>()) return value.toLongLong();
        return value.toString();
    }
}

}  // namespace

QJsonValue jsonFromStoredValue(const QVariant& value) {
    return toJson(value, 0);
}
