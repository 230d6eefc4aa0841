// The stored values as JSON, for people and scripts (zembrix-cli defaults,
// records). Archives are opened: a byte array that is exactly one CBOR map or
// array (how the records are kept) shows as that tree, recursively. Any other
// byte array shows as its standard base64 text (empty data as ""). URLs show as
// their text, floats in their shortest exact form (0.03, not 0.029999999).
//
// Thread: pure function, callable from any thread.
#pragma once

#include <QJsonValue>
#include <QVariant>

QJsonValue jsonFromStoredValue(const QVariant& value);
