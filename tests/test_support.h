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
bool waitUntil(const std::function<bool()>& pred, int timeoutMs);

}  // namespace test_support
