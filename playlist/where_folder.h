// The where folder: the one folder the user grants in the preferences, inside
// which the player may list folders freely (series siblings, captions, new
// episodes). It survives runs through "WhereURLData", an archive of its
// absolute URL and its bookmark.
#pragma once

#include "playlist/sandbox_access.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

class Defaults;

inline const QString kWhereURLDataKey = QStringLiteral("WhereURLData");
// Longest where-folder path accepted, in UTF-16 units.
inline constexpr qsizetype kMaxWherePathLength = 140;

QByteArray whereURLData(const QUrl& folder);

// Restoring at start-up: the stored absolute URL, and the folder resolved from
// its bookmark with access started. Nothing changes when nothing is stored.
void restoreWhereFolder(WhereFolder& where, const Defaults& store);

// The missing-folder alert is due: a folder was stored and nothing is there now.
bool isWhereFolderMissing(const WhereFolder& where);

enum class WhereChoice { Unchanged, TooLong, Accepted };
WhereChoice judgeWhereChoice(const WhereFolder& where, const QUrl& chosen);

// Takes the chosen folder: access to the old one stops, the new one is stored.
void adoptWhereFolder(WhereFolder& where, const QUrl& chosen, Defaults& store);

// setStringAtWhereButton: — the title that fits: the full path, or "…" and the
// last components whose text fits in maxWidth as measured by width.
QString whereButtonTitle(const QString& path, const std::function<double(const QString&)>& width, double maxWidth);
