// Conversions between the stored CBOR values of the records and the model's
// types, and the record archives themselves.
//
// An archive is the store's CBOR archive of a map (URLs as tag 32). Reading is lenient
// in the way the records promise: an undecodable archive reads as no record, a
// value of the wrong type reads as the reader's default.
#pragma once

#include "playlist/playlist_model.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <optional>

QByteArray archivedData(const QCborMap& root);
// None for empty data, data that is not CBOR, or CBOR that is not a map.
std::optional<QCborMap> unarchivedMap(const QByteArray& data);

QCborValue urlValue(const QUrl& url);
// None when the value is neither a URL nor a text holding an absolute path or URL.
std::optional<QUrl> urlFromValue(const QCborValue& value);
QCborArray urlArray(const QList<QUrl>& urls);
QList<QUrl> urlsFromArray(const QCborValue& value);

QCborArray captionChoiceValue(const CaptionChoice& choice);
CaptionChoice captionChoiceFromValue(const QCborValue& value);
QCborMap captionDelaysValue(const CaptionDelays& delays);
CaptionDelays captionDelaysFromValue(const QCborValue& value);

// Booleans may have been written as integers 0/1.
bool boolFromValue(const QCborValue& value, bool fallback);

// A map value under key, or an empty map.
QCborMap mapAt(const QCborMap& map, const QString& key);
std::optional<QCborMap> optionalMapAt(const QCborMap& map, const QString& key);

// "yyyy-MM-dd HH:mm:ss.mmm" in local time; stamps of equal length sort by time.
QString recordTimeStamp(const QDateTime& now);
