// Small helpers shared by the tests: where the generated media are, scratch folders.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace test_support {

// Path of a medium made by a zembrix_add_media fixture.
QString mediaPath(const QString& name);

// Writes bytes to a file, creating parent folders; returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);

// How many video pictures FFmpeg's own ffprobe decodes from the file (the
// yardstick of what a damaged file still holds); -1 when it cannot tell.
int videoPicturesFFmpegDecodes(const QString& path);

// Runs the event loop until pred() holds or timeoutMs passes; returns pred().
// The wait is never shorter than kLoadedMachineWaitMs: what a test waits for
// comes at once on an idle machine, and may take seconds when other work
// loads every core; only a failing test waits that long.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs);
inline constexpr int kLoadedMachineWaitMs = 20000;

// Runs the event loop for ms, letting timers and queued calls happen.
void pumpEvents(int ms);

// Runs the event loop for ms while holds() stays true; false as soon as it
// does not (a wait for something that must not happen).
bool holdsFor(const std::function<bool()>& holds, int ms);

// Bounds on real-time playback figures that a machine loaded by other work
// still meets; the figures themselves are measured by the benchmarks.
inline constexpr double kLoadedMeanAvDistanceMs = 40.0;  // one picture at 25 fps
inline constexpr double kLoadedMaxAvDistanceMs = 160.0;  // past this lateness a picture is dropped
inline constexpr double kLoadedDroppedShare = 0.05;      // of the movie's pictures

}  // namespace test_support
