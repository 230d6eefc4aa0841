// The videos this player opened lately, read from the desktop's list of
// recently used files (recently-used.xbel), newest first: what the empty window
// offers to open again. Pure: the caller reads the file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

// At most this many recent videos are offered.
inline constexpr int kMaxRecentVideos = 5;

// Local files whose bookmark names this player among its applications, newest
// "modified" first, without duplicates, at most maxCount. A list that does not
// parse gives what was read before the fault.
QList<QUrl> recentVideosFromXbel(const QByteArray& xbel, int maxCount = kMaxRecentVideos);
