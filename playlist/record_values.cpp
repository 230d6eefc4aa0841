#include "playlist/record_values.h"

#include "platform/defaults_cbor.h"

#include <QDir>

// The store's own archive format, so that every reader of the store (the
// settings dump of the command-line companion among them) decodes the records.
QByteArray archivedData(const QCborMap& root) { return archivedDataWithRootObject(root.toVariantMap()); }

std::optional<QCborMap> unarchivedMap(const QByteArray& data) {
    const QVariant root = unarchiveObjectWithData(data);
    if (root.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return QCborMap::fromVariantMap(root.toMap());
}

QCborValue urlValue(const QUrl& url) { return QCborValue(url); }

std::optional<QUrl> urlFromValue(const QCborValue& value) {
    if (value.isUrl()) return value.toUrl();
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString();
    if (QDir::isAbsolutePath(text)) return QUrl::fromLocalFile(text);
    const QUrl url(text);
    if (url.isLocalFile()) return url;
    return std::nullopt;
}

QCborArray urlArray(const QList<QUrl>& urls) {
    QCborArray array;
    for (const QUrl& url : urls) array.append(urlValue(url));
    return array;
}

QList<QUrl> urlsFromArray(const QCborValue& value) {
    QList<QUrl> urls;
    for (const QCborValue& element : value.toArray())
        if (const std::optional<QUrl> url = urlFromValue(element)) urls.append(*url);
    return urls;
}

QCborArray captionChoiceValue(const CaptionChoice& choice) {
    QCborArray array;
    for (const QString& text : choice) array.append(text);
    return array;
}

CaptionChoice captionChoiceFromValue(const QCborValue& value) {
    CaptionChoice choice;
    for (const QCborValue& element : value.toArray())
        if (element.isString()) choice.append(element.toString());
    return choice;
}

QCborMap captionDelaysValue(const CaptionDelays& delays) {
    QCborMap map;
    for (auto it = delays.cbegin(); it != delays.cend(); ++it) map.insert(it.key(), it.value());
    return map;
}

CaptionDelays captionDelaysFromValue(const QCborValue& value) {
    CaptionDelays delays;
    const QCborMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.key().isString() && (it.value().isInteger() || it.value().isDouble()))
            delays.insert(it.key().toString(), static_cast<qint32>(it.value().toInteger()));
    return delays;
}

bool boolFromValue(const QCborValue& value, bool fallback) {
    if (value.isBool()) return value.toBool();
    if (value.isInteger()) return value.toInteger() != 0;
    return fallback;
}

QCborMap mapAt(const QCborMap& map, const QString& key) { return map.value(key).toMap(); }

std::optional<QCborMap> optionalMapAt(const QCborMap& map, const QString& key) {
    const QCborValue value = map.value(key);
    if (!value.isMap()) return std::nullopt;
    return value.toMap();
}

QString recordTimeStamp(const QDateTime& now) {
    // Milliseconds of the second, taken from the epoch count as the stored
    // format has always done, so old and new stamps stay comparable.
    const qint64 milliseconds = now.toMSecsSinceEpoch() % 1000;
    return QStringLiteral("%1.%2")
        .arg(now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .arg(milliseconds, 3, 10, QLatin1Char('0'));
}
