// Helpers for the caption tests: record contents in plain terms.
#pragma once

#include "subtitles/caption_record.h"

#include <QColor>
#include <QString>
#include <vector>

namespace caption_test {

// Fill colours of the fore text, one per character, as "#rrggbb".
std::vector<QString> foreColours(const CaptionRecord& record);
QString hex(const QColor& color);
// Writes bytes to dir/name and returns the path.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes);

}  // namespace caption_test
