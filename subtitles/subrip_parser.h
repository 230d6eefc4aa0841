// The SubRip parser: a line scanner driven by literal fragments. A line is a
// time line when it holds "-->", ":" and ","; a cue's text is the lines between
// its time line and the next one, less the two lines expected to separate cues
// (the blank line and the next cue number).
#pragma once

#include "subtitles/caption_record.h"
#include "subtitles/caption_text_width.h"

#include <QString>
#include <array>
#include <optional>

namespace captions {

struct SubRipContent {
    TimeCodeDictionary topdic;
    QString lastcuenumber;  // the cue number written before the last time line
};

// Nothing when the text holds no time line.
std::optional<SubRipContent> parsingSrtFileToTimeContent(const QString& text, const CaptionStyle& style,
                                                         TextWidthMeasure measure = interfaceFontTextWidth);

// Start and end of one time line in milliseconds; -1 for an unreadable time.
inline constexpr qint32 kUnreadableTime = -1;
std::array<qint32, 2> msecFromTimeLine(QStringView line);

}  // namespace captions
