// Display names of entries and the shortening of long names for the overlays.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The name shown for an entry: for a Blu-ray stream (a path with a component
// "BDMV" that is not its first) the disc folder's name with ".m2ts", else the
// last path component; " " for an empty URL.
QString realFileNameStringWhetherBDMV(const QUrl& url);

// The file-name overlay's fitting: with n = available / (width / length),
// while n >= 29 and the text does not fit, keep the first n - 25 characters,
// "…" and the last 20, with n one smaller each time.
QString shortenedFileNameToFit(const QString& name, double availableWidth,
                               const std::function<double(const QString&)>& widthOf);

// The name without its extension ("Show.S01E02.mkv" -> "Show.S01E02").
QString nameWithoutExtension(const QString& name);
