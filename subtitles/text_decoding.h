// Turning a caption file's bytes into text.
//
// decodeCaptionText decides the encoding the way careful players do, from the
// strongest evidence to the weakest: a byte order mark; strict UTF-8; UTF-8
// with a few stray bytes (replaced); UTF-16 without a mark when its zero bytes
// say so; then the legacy encodings of the list in their order, strictly
// (glibc iconv), so that a wrong one fails and the next gets its chance.
// A legacy encoding accepts almost any bytes (ISO 8859-1 takes all of them),
// which is why every Unicode form is judged on evidence before any of them.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace captions {

// The text, or nothing when the bytes are not valid in the encoding (or iconv
// does not know it). A leading byte order mark is dropped.
std::optional<QString> decodeStrict(const QByteArray& bytes, const char* iconvName);

struct DecodedCaptionText {
    QString text;
    const char* iconvName = "";   // the encoding it was read in
    qsizetype replacedUnits = 0;  // invalid units turned into U+FFFD
};

// The text of a caption file read with the encodings of a caption load (list
// indexes, as openingEncodingsForMenuPosition gives them), or nothing when no
// encoding reads it. A byte order mark wins over the list; UTF-8 and UTF-16 in
// the list are tried first and only on evidence, the others in list order.
std::optional<DecodedCaptionText> decodeCaptionText(const QByteArray& bytes, const std::vector<int>& encodings);

}  // namespace captions
