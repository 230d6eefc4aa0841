// The two caption formats, named as the subtitle set records them ("smi", "srt").
#pragma once

#include <QString>

namespace captions {

enum class CaptionFormat { Sami, SubRip };

inline QString formatTypeText(CaptionFormat format) {
    return format == CaptionFormat::Sami ? QStringLiteral("smi") : QStringLiteral("srt");
}

}  // namespace captions
