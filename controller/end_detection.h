// End-of-movie detection for the engine. The engine's clock is the audio
// output, which stops advancing when the last samples have played but is not
// guaranteed to reach the container's duration (streams end early, durations
// are estimates). So besides "within 0.3 s of the end", a position frozen for
// several ticks during the last minutes, while playing, counts as the end.
//
// Thread: main thread (the movie timer) only.
#pragma once

// The stall rule only applies this close to the end.
inline constexpr double kStallWindowSeconds = 240.0;
// Ticks with the same position before the stall counts as the end: the
// counter must have been above this before the increment (four more ticks).
inline constexpr int kStallTicksBeforeEnd = 2;
// Remaining time at or below which the movie has ended.
inline constexpr double kEndMarginSeconds = 0.3;

// One tick of the detection over the controller's countFinalForFF and
// cTimeSecForFF; playingForward: the engine's rate is exactly 1.0 and the play
// button is on. Returns whether the movie has ended.
bool detectEndForFF(int& countFinalForFF, double& cTimeSecForFF, double position, double duration,
                    bool playingForward);
