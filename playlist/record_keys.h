// Keys of the playback records kept in the settings store. The key trees are
// part of the stored format: a store written by one version is read by the next.
#pragma once

#include <QString>

namespace record_keys {
// Settings keys.
inline const QString recentIsFolder = QStringLiteral("QRWRecentIsFolder");
inline const QString recentFdFlsData = QStringLiteral("QRWRecentFdFlsData");
inline const QString totalFdFlsData = QStringLiteral("QRWTotalFdFlsData");
// Recent record.
inline const QString rcfolder = QStringLiteral("rcfolder");
inline const QString rcsubtitle = QStringLiteral("rcsubtitle");
inline const QString rcvideo = QStringLiteral("rcvideo");
inline const QString rcplist0idx = QStringLiteral("rcplist0idx");
inline const QString lurls = QStringLiteral("lurls");
// Access entry.
inline const QString writable = QStringLiteral("writable");
inline const QString folder = QStringLiteral("folder");
inline const QString absolute = QStringLiteral("absolute");
inline const QString bookmark = QStringLiteral("bookmark");
// Total record.
inline const QString ttfolder = QStringLiteral("ttfolder");
inline const QString ttfile = QStringLiteral("ttfile");
inline const QString rcplist1 = QStringLiteral("QRWrcplist1");
inline const QString rcfdpath = QStringLiteral("QRWrcfdpath");
// Playlist record.
inline const QString cpath = QStringLiteral("cpath");
inline const QString laccs = QStringLiteral("laccs");
// File record.
inline const QString fsize = QStringLiteral("fsize");
inline const QString ctime = QStringLiteral("ctime");
inline const QString caudio = QStringLiteral("caudio");
inline const QString csubtitleidxs = QStringLiteral("csubtitleidxs");
inline const QString cdelaydic = QStringLiteral("cdelaydic");
inline const QString cdone = QStringLiteral("cdone");
}  // namespace record_keys
