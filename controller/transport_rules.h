// The arithmetic of the transport: where Forward, Backward and Skip forward
// land, where a resumed movie starts, and when a movie counts as played.
// Pure functions of positions and durations in seconds, so every edge of them
// is tested by tables without an engine.
#pragma once

// Forward and Backward move the position by this much.
inline constexpr double kStepSeconds = 3.0;
// Shift with Forward and Backward moves the position by this much.
inline constexpr double kLargeStepSeconds = 30.0;
// Skip forward never lands closer to the end than this.
inline constexpr double kSkipEndMarginSeconds = 5.0;
// A resume position this close to the end restarts the movie instead, and
// play pressed this close to the end starts over too.
inline constexpr double kNearEndSeconds = 0.3;
// Fraction of the duration at which an entry counts as played.
inline constexpr double kPlayedFraction = 0.96;

// The Skip forward step for a movie of duration d at position p. The lengths
// of the table follow common episode lengths (their openings and closings).
double skipForwardStep(double duration, double position);

// Targets of the three menu steps; `maximum` is the time slider's maximum.
double forwardTarget(double position, double maximum);
double backwardTarget(double position);
double skipForwardTarget(double position, double duration, double maximum);

// Where the first tick of a load seeks for a stored resume position.
double resumeTarget(double duration, double resumeSec);

// Play pressed while paused starts over from 0 when the movie is at (or has
// reached by itself) its end.
bool shouldRestartFromZero(double maximum, double position, bool isEndForFF);

// The played mark; a duration of 0 (nothing known) never marks.
bool hasReachedPlayedMark(double position, double duration);

// position / duration, or 0 when the duration is unknown (an empty or broken
// file must not spread NaN into the playlist's progress column).
double playedFraction(double position, double duration);
