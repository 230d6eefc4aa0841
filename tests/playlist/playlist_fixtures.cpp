/*
 * Helpers that give the playlist tests real files of a chosen size and records kept in a scratch
 * store, stamped by a clock under the test's control.
 */
#include "tests/playlist/playlist_fixtures.h"

#include "playlist/media_extensions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace playlist_test {

QUrl makeFile(const QString& dir, const QString& name, qint64 size) {
    const QString path = dir + u'/' + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(QByteArray(size, 'x'));
    return QUrl::fromLocalFile(path);
}

Library::Library() : Library(QString()) {}

// The clock steps before it returns, so the first reading is 12:00:00.001 and no two stamps are
// equal.
Library::Library(const QString& databasePath)
    : store(databasePath),
      clockTime(QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0))),
      records(store, [this] { return clockTime = clockTime.addMSecs(1); }),
      services{records, where, {}, {}, {}} {}

QStringList names(const QList<QUrl>& urls) {
    QStringList result;
    for (const QUrl& url : urls) result.append(lastPathComponent(url.path()));
    return result;
}

}  // namespace playlist_test
