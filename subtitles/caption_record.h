// The caption record and the time-code dictionary: what both parsers yield for
// one subtitle entry and what the layout reads at every caption change.
#pragma once

#include "platform/styled_text.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// One caption, made from its markup. Back and fore text always hold the same
// characters, lines separated by a line feed.
struct CaptionRecord {
    StyledText backText;  // black outline copy
    StyledText foreText;  // coloured fill copy
    // Pairs (first, last) of inclusive character indexes of italic runs.
    std::vector<int> italicBounds;
    // Triples (ruby line number counted from 1, first column, last column of the
    // annotated base text in its base line with all markup removed), text order.
    std::vector<int> rubyMarks;
};

// Time key (milliseconds as text, read by its integer value) -> caption shown
// from that moment until the next key in time order.
using TimeCodeDictionary = QHash<QString, CaptionRecord>;

// Every dictionary holds this key, with a blank caption unless the file gave
// one; it sorts before any real time, so a time before the first caption finds
// a blank caption.
inline constexpr qint32 kBlankCaptionTime = -900000000;
inline QString blankCaptionKey() { return QString::number(kBlankCaptionTime); }

// The keys of a time-code dictionary in ascending order of their integer value,
// with those values alongside so the per-tick lookup never parses text.
struct SortedKeys {
    QStringList keys;
    std::vector<qint64> values;  // SubRip times reach 9,999 h, beyond 32 bits of milliseconds

    static SortedKeys of(const TimeCodeDictionary& dictionary);
    int size() const { return static_cast<int>(keys.size()); }
};

// What the markup styling needs from the subtitle set.
struct CaptionStyle {
    bool bold = false;            // boldPF: thicker outline and fill strokes
    bool isDefaultColor = true;   // uncoloured text in white, else the alternative colour
};
