// Where a screenshot of the picture goes: the Pictures folder, a name made of
// the movie's name and the position ("Trip 00.01.05.png"), never over a file
// that is already there. Pure: the caller says which names are taken.
#pragma once

#include <QString>
#include <functional>

// movieName: the file's name as shown (its extension is dropped); seconds:
// the position in the movie (non-finite or negative counts as 0).
QString screenshotBaseName(const QString& movieName, double seconds);

// The first of "base.png", "base (2).png", ... for which isTaken answers no,
// in folder; an empty text when every one up to a bound is taken.
QString freeScreenshotPath(const QString& folder, const QString& baseName,
                           const std::function<bool(const QString&)>& isTaken);
