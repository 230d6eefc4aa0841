/*
 * Stores the granted folder, restores it with access started, and shortens its path for a button.
 * The folder is held twice: whereURL is the one access is started on, whereAbsoluteURL the plain
 * path that can still be checked when the bookmark does not resolve. A new choice goes through
 * judgeWhereChoice first and then adoptWhereFolder, which does not check the length itself.
 */
#include "playlist/where_folder.h"

#include "platform/bookmark.h"
#include "platform/defaults.h"
#include "playlist/record_keys.h"
#include "playlist/record_values.h"

#include <QFileInfo>

QByteArray whereURLData(const QUrl& folder) {
    QVariantMap record;
    record.insert(record_keys::absolute, folder.adjusted(QUrl::NormalizePathSegments));
    record.insert(record_keys::bookmark, bookmarkDataFromURL(folder));
    return archivedData(record);
}

void restoreWhereFolder(WhereFolder& where, const Defaults& store) {
    const std::optional<QVariantMap> record = unarchivedMap(store.dataForKey(kWhereURLDataKey));
    // A missing or unreadable record leaves where as it was.
    if (!record) return;
    where.whereAbsoluteURL = urlFromValue(record->value(record_keys::absolute));
    where.whereURL = resolvedURLFromBookmarkData(record->value(record_keys::bookmark).toByteArray());
    if (where.whereURL) startAccessingSecurityScopedResource(*where.whereURL);
}

bool isWhereFolderMissing(const WhereFolder& where) {
    return where.whereAbsoluteURL && !QFileInfo::exists(where.whereAbsoluteURL->path());
}

WhereChoice judgeWhereChoice(const WhereFolder& where, const QUrl& chosen) {
    // Tested before the length, so choosing the current folder again is Unchanged however long its
    // path. Otherwise 140 units pass and 141 are TooLong.
    if (where.whereURL && where.whereURL->path() == chosen.path()) return WhereChoice::Unchanged;
    if (chosen.path().size() > kMaxWherePathLength) return WhereChoice::TooLong;
    return WhereChoice::Accepted;
}

void adoptWhereFolder(WhereFolder& where, const QUrl& chosen, Defaults& store) {
    // Access to the old folder must end before its URL is overwritten.
    if (where.whereURL) stopAccessingSecurityScopedResource(*where.whereURL);
    where.whereURL = chosen;
    where.whereAbsoluteURL = chosen;
    // Access starts before whereURLData makes the bookmark from the same folder.
    startAccessingSecurityScopedResource(chosen);
    store.setObject(whereURLData(chosen), kWhereURLDataKey);
}

namespace {

QStringList pathComponents(const QString& path) {
    QStringList components;
    // "/a//b/" becomes "/", "a", "b": the root is kept as its own component, empty parts vanish.
    if (path.startsWith(u'/')) components.append(QStringLiteral("/"));
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) components.append(part);
    return components;
}

// Index of the first component, walking back from the last, whose tail text
// does not fit; -1 when everything fits.
qsizetype firstOverflowingComponent(const QStringList& components,
                                    const std::function<double(const QString&)>& width, double maxWidth) {
    QString tail;
    for (qsizetype i = components.size() - 1; i >= 0; --i) {
        tail = tail.isEmpty() ? components.at(i) : QStringLiteral("%1/%2").arg(components.at(i), tail);
        if (width(tail) > maxWidth) return i;
    }
    return -1;
}

}  // namespace

QString whereButtonTitle(const QString& path, const std::function<double(const QString&)>& width, double maxWidth) {
    const QStringList components = pathComponents(path);
    // An empty path, "/" or a single name has nothing to shorten.
    if (components.size() <= 1) return path;
    const qsizetype overflow = firstOverflowingComponent(components, width, maxWidth);
    QString prefix;
    qsizetype start = 1;
    if (overflow < 0) {
        if (components.first() != QStringLiteral("/")) prefix = components.first();
    } else if (overflow > 0) {
        prefix = QStringLiteral("…");
        // For "/a/b/c/d", if "b/c/d" is the first tail too wide, overflow is 2, start is 3 and the
        // title is "…/c/d". If even "d" is too wide, it is kept all the same, giving "…/d".
        start = overflow == components.size() - 1 ? overflow : overflow + 1;
    }
    QString title = prefix;
    for (qsizetype i = start; i < components.size(); ++i) title += u'/' + components.at(i);
    return title;
}
