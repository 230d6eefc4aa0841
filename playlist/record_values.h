// Conversions between the stored values of the records and the model's types,
// and the record archives themselves.
//
// Records are property-list trees (QVariantMap, QVariantList, text, integers,
// doubles, booleans, data, URLs) archived with the store's CBOR archiver, so
// every reader of the store decodes them. Reading is lenient in the way the
// records promise: an undecodable archive reads as no record, a value of the
// wrong type reads as the reader's default.
#pragma once

#include "playlist/playlist_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

QByteArray archivedData(const QVariantMap& root);
// None for empty data, data that does not decode, or a root that is not a map.
std::optional<QVariantMap> unarchivedMap(const QByteArray& data);

// None when the value is neither a URL nor a text holding an absolute path or file URL.
std::optional<QUrl> urlFromValue(const QVariant& value);
QVariantList urlArray(const QList<QUrl>& urls);
QList<QUrl> urlsFromArray(const QVariant& value);

QVariantList captionChoiceValue(const CaptionChoice& choice);
CaptionChoice captionChoiceFromValue(const QVariant& value);
QVariantMap captionDelaysValue(const CaptionDelays& delays);
CaptionDelays captionDelaysFromValue(const QVariant& value);

bool isRecordInteger(const QVariant& value);
bool isRecordNumber(const QVariant& value);
double recordDouble(const QVariant& value, double fallback);
qint64 recordInteger(const QVariant& value, qint64 fallback);
// Booleans may have been written as integers 0/1.
bool recordBool(const QVariant& value, bool fallback);
std::optional<QString> recordText(const QVariant& value);

// A map value under key, or an empty map / none.
QVariantMap mapAt(const QVariantMap& map, const QString& key);
std::optional<QVariantMap> optionalMapAt(const QVariantMap& map, const QString& key);

// "yyyy-MM-dd HH:mm:ss.mmm" in local time; stamps of equal length sort by time.
QString recordTimeStamp(const QDateTime& now);
