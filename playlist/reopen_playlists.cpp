/*
 * Rebuilds PList1 from a saved record and picks the entry to resume. Both entry points read the
 * total record, check that a stored list exists, refill the playlist, look for new files in the
 * folder and then make one entry current. The file variant takes only new files of the wanted
 * file's series and adds them to the opened videos; the folder variant takes new media files of
 * any series and reports whether it succeeded. Each saves which kind was opened last only after an
 * entry was chosen.
 */
#include "playlist/reopen_playlists.h"

#include "platform/alerts.h"
#include "platform/localized.h"
#include "platform/natural_order.h"
#include "playlist/file_records.h"
#include "playlist/folder_listing.h"
#include "playlist/folder_records.h"
#include "playlist/media_extensions.h"
#include "playlist/playlist_builders.h"
#include "playlist/record_keys.h"
#include "playlist/record_values.h"
#include "playlist/series_rule.h"

#include <QFileInfo>
#include <QSet>

namespace {

// Seconds that playback backs up when it resumes a stored position.
constexpr double kResumeBackSeconds = 3.0;

qsizetype indexOfPath(const QList<QUrl>& urls, const QString& path) {
    for (qsizetype i = 0; i < urls.size(); ++i)
        if (urls.at(i).path() == path) return i;
    return -1;
}

// Refills PList1 from a stored playlist record: files gone since are left out.
void fillFromPlaylistRecord(PlaylistModel& model, const LibraryServices& services, const QVariantMap& record,
                            const std::optional<QVariantMap>& total) {
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    for (const QUrl& url : urlsFromArray(record.value(record_keys::lurls)))
        if (QFileInfo::exists(url.path())) model.plist1.append(url, storedOrDefaultRecord(url, total));
    if (services.restoredPlaylistShown) services.restoredPlaylistShown(model.plist1.count());
}

// The listing is compared with the playlist by path, so files already held are not offered again.
// With seriesOf set, only files of that series pass; none lets the folder's other media files
// through too.
QList<QUrl> newVideosInFolder(const QString& folder, const PlayListArrays& plist1, const std::optional<QUrl>& seriesOf) {
    QSet<QString> held;
    for (const QUrl& url : plist1.playList()) held.insert(url.path());
    QList<QUrl> found;
    for (const QUrl& url : listFolderSkippingHidden(folder)) {
        if (!isListedMediaURL(url) || held.contains(url.path())) continue;
        if (seriesOf && !isSeries(url, *seriesOf)) continue;
        found.append(url);
    }
    return found;
}

bool userWantsNewFiles(qsizetype count) {
    AlertRequest request;
    request.title = localized(QStringLiteral("MOREFILES"));
    request.text = localized(QStringLiteral("MOREFILESCONT")).arg(count);
    request.buttons = {localized(QStringLiteral("ADD")), localized(QStringLiteral("CANCEL"))};
    request.style = AlertStyle::Informational;
    // ADD must stay the first button, because the answer 0 is what counts as consent.
    return Alerts::show(request) == 0;
}

// Asks (unless the playlist is empty) and inserts the new files; returns them
// when they were added.
QList<QUrl> offerNewFiles(PlaylistModel& model, const QList<QUrl>& found, const std::optional<QVariantMap>& total) {
    if (found.isEmpty()) return {};
    // When none of the stored files is left, the found files go in without a question.
    if (!model.plist1.isEmpty() && !userWantsNewFiles(found.size())) return {};
    // The index is worked out anew for each file, because an insertion shifts the entries after it
    // and may extend the run the next file belongs to.
    for (const QUrl& file : found)
        model.plist1.insert(insertionIndexForNewFile(model.plist1.playList(), file), file,
                            storedOrDefaultRecord(file, total));
    return found;
}

// A wanted path that is none or no longer in the list falls back to entry 0, so the callers first
// make sure that the list is not empty.
void enterRestoredEntry(PlaylistModel& model, const std::optional<QString>& wantedPath) {
    const qsizetype index = wantedPath ? indexOfPath(model.plist1.playList(), *wantedPath) : -1;
    model.takeCurrentEntryAt(index >= 0 ? index : 0);
    model.current.reOpenCTimeSec = resumeTimeAfterReopen(model.current.reOpenCTimeSec);
}

std::optional<QString> storedCurrentPath(const QVariantMap& record) {
    return recordText(record.value(record_keys::cpath));
}

QString folderOfReopenTarget(const QUrl& folderOrFile) {
    const QString path = folderOrFile.path();
    // A trailing slash is dropped so that the record lookup gets /Movies for /Movies/ too; the
    // root / is kept whole.
    if (QFileInfo(path).isDir()) return path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path;
    return folderPathOfEntry(path);
}

}  // namespace

// With entries A1, B1, B3, C1, where the Bs are one series, the run for B2 goes from start 1 to
// end 3, and B2 lands at index 2, before B3; B4 would land at 3. Only the first run counts:
// entries of the series further down are not looked at.
qsizetype insertionIndexForNewFile(const QList<QUrl>& playList, const QUrl& file) {
    qsizetype start = 0;
    while (start < playList.size() && !isSeries(playList.at(start), file)) ++start;
    qsizetype end = playList.size();
    if (start == playList.size()) {
        start = 0;
    } else {
        end = start;
        while (end < playList.size() && isSeries(playList.at(end), file)) ++end;
    }
    const QString name = lastPathComponent(file.path());
    for (qsizetype i = start; i < end; ++i)
        if (localizedStandardCompare(name, lastPathComponent(playList.at(i).path())) < 0) return i;
    return end;
}

// A position of 3 seconds or less stays as it is, so the step back cannot make it negative: 10
// gives 7, 3 gives 3.
double resumeTimeAfterReopen(double storedTime) {
    return storedTime > kResumeBackSeconds ? storedTime - kResumeBackSeconds : storedTime;
}

void makePListWithFileWhenReOpen(PlaylistModel& model, const LibraryServices& services,
                                 const std::optional<QUrl>& wanted) {
    const std::optional<QVariantMap> total = services.records.totalFdFlsDic();
    const std::optional<QVariantMap> record = getSavedRecentPList1DicFromTotalFdFlsDic(total);
    if (!record) return;
    const std::optional<QString> wantedPath = wanted ? std::optional<QString>(wanted->path()) : storedCurrentPath(*record);
    // Both checks come before the refill, so a record that cannot be used leaves the current
    // playlist alone.
    if (!wantedPath || !record->contains(record_keys::lurls)) return;
    fillFromPlaylistRecord(model, services, *record, total);

    const QUrl wantedURL = QUrl::fromLocalFile(*wantedPath);
    if (isAllowedFolderURLInSandbox(services.where, wantedURL)) {
        const QList<QUrl> found = newVideosInFolder(folderPathOfEntry(*wantedPath), model.plist1, wantedURL);
        for (const QUrl& added : offerNewFiles(model, found, total))
            appendUniqueByPath(model.groups.openedVideoFileURLs, added);
        addCaptionFilesBesideOpenedVideos(model, services);
    }
    if (model.plist1.isEmpty()) return;
    enterRestoredEntry(model, wantedPath);
    services.records.saveRecentIsFolder(false);
}

bool makePListWithFolderWhenReOpen(PlaylistModel& model, const LibraryServices& services,
                                   const std::optional<QUrl>& folderOrFile) {
    const std::optional<QVariantMap> total = services.records.totalFdFlsDic();
    std::optional<QString> folder;
    if (folderOrFile) folder = folderOfReopenTarget(*folderOrFile);
    else folder = getSavedRecentFolderPathFromTotalFdFlsDic(total);
    if (!folder) return false;
    const std::optional<QVariantMap> record = getSavedEachFolderDicFromURL(QUrl::fromLocalFile(*folder), total);
    if (!record || !record->contains(record_keys::lurls)) return false;
    fillFromPlaylistRecord(model, services, *record, total);
    offerNewFiles(model, newVideosInFolder(*folder, model.plist1, std::nullopt), total);
    // The list is empty here when no stored file is left and no new one was found; false then
    // comes after the refill, not before it.
    if (model.plist1.isEmpty()) return false;
    model.current.reOpenURL.reset();
    enterRestoredEntry(model, storedCurrentPath(*record));
    services.records.saveRecentIsFolder(true);
    return true;
}
