// Values of the settings store and of the archived records, as CBOR.
//
// The tree is a property list: text, integers, single and double floats (kept
// apart, so a float read back is still a float), booleans, byte strings, URLs
// (tag 32 over the encoded URL text), arrays, and maps with text keys; a null
// inside a container stands for an invalid QVariant. Integers read back as
// qint64 (quint64 above its range). Decoding is strict: any other item, an
// unknown tag, trailing bytes or a tree nested deeper than kMaxCborNesting is
// refused instead of guessed at, so a damaged value reads as absent rather than
// as something else.
//
// Thread: pure functions, callable from any thread.
#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

// Deepest container nesting written or read; the records nest about five deep,
// the bound keeps hostile input from exhausting the stack.
inline constexpr int kMaxCborNesting = 64;

// nullopt when the tree holds a type that has no place in a property list.
std::optional<QByteArray> encodeCborValue(const QVariant& value);

// nullopt when the bytes are not exactly one item of the tree above.
std::optional<QVariant> decodeCborValue(const QByteArray& bytes);

// The keyed archive of a record tree, kept as one data value in the store.
// Empty when the tree cannot be archived.
QByteArray archivedDataWithRootObject(const QVariant& root);

// Invalid when the data is empty or does not decode: readers treat that as no record.
QVariant unarchiveObjectWithData(const QByteArray& data);
