/*
 * Reads directories through QDir and orders names with naturalLess, so folder listings and the
 * sort of opened URLs follow the same order.
 */
#include "playlist/folder_listing.h"

#include "platform/natural_order.h"
#include "playlist/media_extensions.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

QStringList namesOf(const QString& folderPath, QDir::Filters filters) {
    // NoSort leaves the ordering to the sort below; without the System flag QDir would leave out
    // symlinks whose target is gone.
    QStringList names = QDir(folderPath).entryList(filters | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

QString childPath(const QString& folderPath, const QString& name) {
    // The root folder already ends in a slash, so "/" and "a" give "/a" and not "//a".
    return folderPath.endsWith(u'/') ? folderPath + name : folderPath + u'/' + name;
}

}  // namespace

void sortURLsInNaturalOrder(QList<QUrl>& urls) {
    // Stable, so files of equal name from different folders keep the order they were given in.
    std::stable_sort(urls.begin(), urls.end(), [](const QUrl& a, const QUrl& b) {
        return naturalLess(lastPathComponent(a.path()), lastPathComponent(b.path()));
    });
}

QList<QUrl> listFolderSkippingHidden(const QString& folderPath) {
    QList<QUrl> urls;
    for (const QString& name : namesOf(folderPath, QDir::AllEntries))
        urls.append(QUrl::fromLocalFile(childPath(folderPath, name)));
    return urls;
}

QStringList listFolderNamesWithHidden(const QString& folderPath) {
    return namesOf(folderPath, QDir::AllEntries | QDir::Hidden);
}

std::optional<QString> blurayStreamFolder(const QString& folderPath) {
    const QString stream = childPath(folderPath, QStringLiteral("BDMV/STREAM"));
    if (QFileInfo(stream).isDir()) return stream;
    return std::nullopt;
}
