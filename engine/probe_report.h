// What `zembrix-cli probe` prints: the engine opens the file exactly as the
// player does and reports the open result and the track description.
#pragma once

#include <QJsonObject>
#include <QString>

// {"result", "tracks", "fileDurationSec", "pixelFormatMode", "isUglyKeyframe",
//  "durationSecOfMovieFile"}; values that are not numbers (a 0/0 frame rate) read null.
QJsonObject probeReport(const QString& path);
