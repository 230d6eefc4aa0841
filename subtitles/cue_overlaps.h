// SubRip cues on one time line. Cues may overlap (a speaker's line under a
// sign, two speakers at once): while they do, their texts are shown together,
// stacked in the order the cues began, and when an inner cue ends the outer one
// is shown alone again. The result is the time-code dictionary, in which each
// key's caption stays until the next key.
#pragma once

#include "subtitles/caption_record.h"

#include <vector>

namespace captions {

struct TimedCue {
    qint64 start;  // milliseconds
    qint64 end;
    CaptionRecord record;
};

// More cues than this at once are not shown until one of them ends; a screen
// has no room for more and the composition stays cheap.
inline constexpr std::size_t kMaxStackedCues = 4;

// Cues that end before they start, or when they start, are never shown. Keys
// are the decimal milliseconds of every start and end; between cues the empty
// caption is shown.
TimeCodeDictionary timeCodesOfCues(std::vector<TimedCue> cues, const CaptionRecord& emptyCaption,
                                   const CaptionStyle& style);

// One caption holding the given ones in order, one below the other.
CaptionRecord stackedCaption(const std::vector<const CaptionRecord*>& records, const CaptionStyle& style);

}  // namespace captions
