// The SubRip parser: a line scanner. A time line is a line that reads as one
// ("00:00:01,000 --> 00:00:04,000", see msecFromTimeLine); a cue's text is every
// line after its time line up to the next time line, less the blank lines at
// its ends and the next cue's number, so a missing blank line or a missing cue
// number never costs a line of text. Overlapping cues are shown together.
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

// A feature film has about 2,000 cues, a day of news captions some 50,000;
// cues past this many (a damaged or hostile file) are dropped with a log line,
// which bounds the memory one file can take.
inline constexpr std::size_t kMaxSubRipCues = 1000000;

// Nothing when the text holds no time line.
std::optional<SubRipContent> parsingSrtFileToTimeContent(const QString& text, const CaptionStyle& style,
                                                         TextWidthMeasure measure = interfaceFontTextWidth);

// Whether some line of the text reads as a time line.
bool containsTimeLine(QStringView text);

// Start and end of one time line in milliseconds, or -1 for both when the line
// is no time line: "H:M:S,mmm --> H:M:S,mmm" with "." accepted for ",", hours
// of one to four digits, minutes and seconds of one or two, milliseconds of one
// to three (a lone 5 is 5 ms), blanks around the arrow optional, and anything
// after a blank behind the end time (position fields) ignored.
inline constexpr qint64 kUnreadableTime = -1;
std::array<qint64, 2> msecFromTimeLine(QStringView line);

}  // namespace captions
