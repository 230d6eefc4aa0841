/*
 * Builds and reads the map of stored playlists. Three kinds of key lie side by side in it: a
 * folder's path with that folder's playlist, k::rcplist1 with the playlist of opened files, and
 * k::rcfdpath with the path of the folder stored last. Saving returns a changed copy of the old
 * map, while the getters start from the total record and step into its k::ttfolder part.
 */
#include "playlist/folder_records.h"

#include "playlist/record_keys.h"
#include "playlist/record_pruning.h"
#include "playlist/record_values.h"

namespace k = record_keys;

QVariantMap makePlaylistRecord(const QUrl& current, const QString& stamp, const QList<QUrl>& playList) {
    QVariantMap record;
    record.insert(k::cpath, current.path());
    record.insert(k::laccs, stamp);
    record.insert(k::lurls, urlArray(playList));
    return record;
}

QString folderPathOfEntry(const QString& entryPath) {
    const qsizetype slash = entryPath.lastIndexOf(u'/');
    if (slash < 0) return QString();
    // "/movies/a.mkv" gives "/movies"; in "/a.mkv" the only slash is at 0, where left(0) would
    // give an empty path instead of the root.
    return slash == 0 ? QStringLiteral("/") : entryPath.left(slash);
}

QVariantMap newDicFromTtFolderDic(const std::optional<QVariantMap>& old, TotalSaveFlag flag, bool recentIsFolder,
                               const PlaylistModel& model, const QDateTime& now) {
    QVariantMap records = old.value_or(QVariantMap());
    if (model.plist1.isEmpty() || !model.current.reOpenURL) return records;
    pruneRecords(records, kFolderRecordLimit, kFolderRecordKeep);
    const QUrl& current = *model.current.reOpenURL;
    const QVariantMap record = makePlaylistRecord(current, recordTimeStamp(now), model.plist1.playList());
    // File goes to the else branch whatever recentIsFolder says; only Auto consults it.
    const bool isFolderRecord =
        flag == TotalSaveFlag::Folder || (flag == TotalSaveFlag::Auto && recentIsFolder);
    if (isFolderRecord) {
        const QString folder = folderPathOfEntry(current.path());
        records.insert(k::rcfdpath, folder);
        records.insert(folder, record);
    } else {
        records.insert(k::rcplist1, record);
    }
    return records;
}

std::optional<QVariantMap> getSavedRecentPList1DicFromTotalFdFlsDic(const std::optional<QVariantMap>& totalFdFlsDic) {
    if (!totalFdFlsDic) return std::nullopt;
    return optionalMapAt(mapAt(*totalFdFlsDic, k::ttfolder), k::rcplist1);
}

std::optional<QString> getSavedRecentFolderPathFromTotalFdFlsDic(const std::optional<QVariantMap>& totalFdFlsDic) {
    if (!totalFdFlsDic) return std::nullopt;
    return recordText(mapAt(*totalFdFlsDic, k::ttfolder).value(k::rcfdpath));
}

std::optional<QVariantMap> getSavedEachFolderDicFromURL(const QUrl& folder, const std::optional<QVariantMap>& totalFdFlsDic) {
    if (!totalFdFlsDic) return std::nullopt;
    // folderPathOfEntry writes keys without a trailing slash, so "/movies/" is cut to "/movies" to
    // match; the size test keeps the root "/" whole.
    QString path = folder.path();
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return optionalMapAt(mapAt(*totalFdFlsDic, k::ttfolder), path);
}
