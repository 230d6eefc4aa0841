// Where the transport may leave the clock, for the soak's checks.
#pragma once

#include <QString>

// An interval of positions in the file (seconds from its start).
struct PositionRange {
    double low = 0.0;
    double high = 0.0;
    bool contains(double position) const { return position >= low && position <= high; }
    PositionRange widened(double by) const { return {low - by, high + by}; }
};

// Where a seek to t seconds in a movie of the given duration sets the clock:
// exactly on t, or on 0 near the start, on duration - 2 near the end, or up to
// five one-second retries earlier when the container cannot seek there.
PositionRange positionAfterSeek(double t, double duration);

// How far ahead of the clock a seek that set it to position may have left the
// container: up to the end, from where a seek into the near-end zone sets
// the clock (the container lands on a key frame nearer the end); else 0.
double nearEndLeadSec(double position, double duration);

// The longest stretch without a key frame in the file's video stream,
// including the stretch from the last key frame to the end; -1 when the file
// cannot be read. Once the workers run again the audio re-bases the clock on
// the key frame the container landed on, which is at most this far away.
double longestKeyFrameDistanceSec(const QString& path);
