// Strict decoding of a caption file's bytes in one encoding (glibc iconv): an
// invalid or truncated sequence fails the encoding instead of turning into
// replacement characters, so the next encoding in the list gets its chance.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace captions {

// The text, or nothing when the bytes are not valid in the encoding (or iconv
// does not know it). A leading byte order mark is dropped.
std::optional<QString> decodeStrict(const QByteArray& bytes, const char* iconvName);

}  // namespace captions
