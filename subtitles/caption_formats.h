// The caption formats the player reads, in one table: for each, the file
// extension it is found by (also the type the subtitle set records for it),
// how its content is recognised and the parser that reads it. Every place
// that looks for, lists or moves caption files goes through this table, so a
// new format is a row here and its parser.
//
// Thread: any (the table is built once and never changes).
#pragma once

#include "subtitles/caption_format.h"
#include "subtitles/caption_record.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace captions {

// The entries one file makes, each named as the set names it: a SAMI file
// one per class, a SubRip file one named after its last cue number.
using ParsedCaptionEntries = std::vector<std::pair<QString, TimeCodeDictionary>>;

struct CaptionFormatRow {
    CaptionFormat format;  // also how its markup is cleaned
    QString type;          // lowercase extension and recorded file type ("smi")
    // Whether a decoded text is of this format, whatever its extension says.
    bool (*recognises)(const QString& text);
    // Null when the text holds no caption at all.
    std::optional<ParsedCaptionEntries> (*parse)(const QString& text, const CaptionStyle& style);
};

// In the order files are looked for and contents are tried: SAMI first.
std::span<const CaptionFormatRow> captionFormats();

// The types of captionFormats(), in its order.
const QStringList& captionFileTypes();

// Whether an extension (any case) is one of a caption format.
bool isCaptionFileType(const QString& extension);

}  // namespace captions
