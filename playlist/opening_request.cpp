/*
 * Turns opened or remembered URLs into the model's groups of files and folders. A new request is
 * sorted first and then handed to replaceGroups; restoreGroupsFromRecentRecord reads the stored
 * record instead and turns bookmarks back into URLs. Both rebuild openedListTitles in the same
 * order: the file group's title first when there are files, then one title per folder. URLs whose
 * access was started during a restore collect in mustStopSecurityAccessQ, so that replaceGroups
 * can end that access.
 */
#include "playlist/opening_request.h"

#include "platform/bookmark.h"
#include "platform/localized.h"
#include "playlist/folder_listing.h"
#include "playlist/folder_records.h"
#include "playlist/media_extensions.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_builders.h"
#include "playlist/record_keys.h"
#include "playlist/record_values.h"
#include "playlist/sandbox_access.h"

#include <QFileInfo>

QUrl fileURLFromPath(const QString& path) { return QUrl::fromLocalFile(cleanAbsolutePath(path)); }

SortedOpeningRequest sortOpeningRequest(const QList<QUrl>& urls, PlaylistModel& model) {
    SortedOpeningRequest request;
    for (const QUrl& url : urls) {
        // Directories are tested first, so a folder named "Show.mkv" is still taken as a folder.
        if (QFileInfo(url.path()).isDir()) {
            request.folders.append(url);
        } else if (isCaptionURL(url)) {
            // The append stands to the left of && so that it runs for an empty playlist too; the
            // playlist decides only the flag.
            if (appendUniqueByPath(model.groups.openedSubtitleFileURLs, url) && !model.plist1.isEmpty())
                request.captionAddedToPlayingList = true;
        } else if (isVideoURL(url)) {
            request.files.append(url);
        }
    }
    return request;
}

void stopSecurityAccessOfRestoredGroups(GroupList& groups) {
    for (const QUrl& url : groups.mustStopSecurityAccessQ) stopAccessingSecurityScopedResource(url);
    // Emptied so that a second call does not stop the same access again.
    groups.mustStopSecurityAccessQ.clear();
}

void replaceGroups(PlaylistModel& model, const SortedOpeningRequest& request) {
    GroupList& groups = model.groups;
    groups.indexList = 0;
    groups.openedListTitles.clear();
    model.playlistMode = 1;
    groups.openedFolderURLs.clear();
    groups.openedVideoFileURLs.clear();
    stopSecurityAccessOfRestoredGroups(groups);
    if (!request.files.isEmpty()) {
        QList<QUrl> files = request.files;
        sortURLsInNaturalOrder(files);
        groups.openedVideoFileURLs.append(files);
        // The list is sorted by now, so opening "Ep 10.mkv" and "Ep 2.mkv" names the group after
        // "Ep 2" with a count of 2.
        groups.openedListTitles.append(fileGroupTitle(baseNameWithoutExtension(files.first().path()), files.size()));
    }
    if (!request.folders.isEmpty()) {
        QList<QUrl> folders = request.folders;
        sortURLsInNaturalOrder(folders);
        groups.openedFolderURLs.append(folders);
        for (const QUrl& folder : folders) groups.openedListTitles.append(lastPathComponent(folder.path()));
    }
}

namespace {

// What restoreFiles brings back; the two read-only members serve readOnlyMessage, which compares
// the caption and the video result.
struct RestoredFiles {
    QList<QUrl> urls;
    bool readOnlyFound = false;
    std::optional<QUrl> lastReadOnly;
};

// Files of one inner dictionary: read-only ones come back as they were stored
// (no access can be regained), writable ones through their bookmark.
RestoredFiles restoreFiles(const std::optional<QVariantMap>& inner, GroupList& groups) {
    RestoredFiles restored;
    if (!inner) return restored;
    // The k::lurls array gives the order, and each URL's path is the key of its access entry in
    // the same map. An entry that cannot be read or resolved is dropped and the others are still
    // restored.
    for (const QUrl& url : urlsFromArray(inner->value(record_keys::lurls))) {
        const std::optional<AccessEntry> entry = accessEntryFromValue(inner->value(url.path()));
        if (!entry) continue;
        if (!entry->writable) {
            if (!entry->absolute) continue;
            restored.urls.append(*entry->absolute);
            restored.readOnlyFound = true;
            restored.lastReadOnly = entry->absolute;
            continue;
        }
        const std::optional<QUrl> resolved = resolvedURLFromBookmarkData(entry->bookmark);
        if (!resolved) continue;
        startAccessingSecurityScopedResource(*resolved);
        restored.urls.append(*resolved);
        // Each access started here is queued once, so that it gets one matching stop.
        groups.mustStopSecurityAccessQ.append(*resolved);
    }
    return restored;
}

QList<QUrl> restoreFolders(const std::optional<QVariantMap>& inner, GroupList& groups) {
    QList<QUrl> folders;
    if (!inner) return folders;
    for (const QUrl& url : urlsFromArray(inner->value(record_keys::lurls))) {
        const std::optional<AccessEntry> entry = accessEntryFromValue(inner->value(url.path()));
        if (!entry) continue;
        // Unlike restoreFiles, this does not look at the writable flag: a folder comes back
        // through its bookmark or not at all.
        const std::optional<QUrl> resolved = resolvedURLFromBookmarkData(entry->bookmark);
        if (!resolved) continue;
        startAccessingSecurityScopedResource(*resolved);
        folders.append(*resolved);
        groups.mustStopSecurityAccessQ.append(*resolved);
    }
    return folders;
}

QString restoredFileGroupTitle(const QList<QUrl>& videos, const PlaybackRecords& records) {
    QList<QUrl> existing;
    for (const QUrl& url : videos)
        if (QFileInfo::exists(url.path())) existing.append(url);
    // Returning here also keeps existing.first() below from running on an empty list.
    if (existing.isEmpty()) return localized(QStringLiteral("NOTOPENEDVIDEO"));
    const std::optional<QVariantMap> stored = getSavedRecentPList1DicFromTotalFdFlsDic(records.totalFdFlsDic());
    const QList<QUrl> storedList = stored ? urlsFromArray(stored->value(record_keys::lurls)) : QList<QUrl>();
    // The name comes from the stored playlist of opened files when it has entries, otherwise from
    // the first restored video that exists. The count is that of the existing videos in both
    // cases: three restored with one gone from disk gives 2.
    const QUrl& titleFile = storedList.isEmpty() ? existing.first() : storedList.first();
    return fileGroupTitle(baseNameWithoutExtension(titleFile.path()), existing.size());
}

std::optional<QString> readOnlyMessage(const RestoredFiles& captions, const RestoredFiles& videos) {
    if (!captions.readOnlyFound || !videos.readOnlyFound) return std::nullopt;
    // A read-only video takes precedence over a read-only caption file for the folder shown in the
    // message.
    const std::optional<QUrl> last = videos.lastReadOnly ? videos.lastReadOnly : captions.lastReadOnly;
    const QString text = localized(QStringLiteral("RODISKCONT"));
    if (!last) return text;
    // For "/disk/a.mkv" the first line reads "• /disk/...". Passing both values to one arg call
    // fills them in a single pass, so a "%2" inside the folder's name is left as it is.
    return QStringLiteral("• %1/...\n• %2").arg(folderPathOfEntry(last->path()), text);
}

}  // namespace

std::optional<QString> restoreGroupsFromRecentRecord(PlaylistModel& model, const PlaybackRecords& records) {
    const std::optional<QVariantMap> recent = records.recentFdFlsDic();
    GroupList& groups = model.groups;
    // The three restores change groups only by adding to mustStopSecurityAccessQ; the group lists
    // themselves are rebuilt afterwards.
    const RestoredFiles captions = restoreFiles(getSavedRecentSubtitleDicFromRecentFdFlsDic(recent), groups);
    const RestoredFiles videos = restoreFiles(getSavedRecentVideoDicFromRecentFdFlsDic(recent), groups);
    const QList<QUrl> folders = restoreFolders(getSavedRecentFolderDicFromRecentFdFlsDic(recent), groups);

    groups.indexList = getSavedRecentPList0IndexFromRecentFdFlsDic(recent);
    groups.openedListTitles.clear();
    model.playlistMode = 1;
    groups.openedVideoFileURLs.clear();
    groups.openedFolderURLs.clear();
    // Captions join those already in the model, whereas videos and folders go into lists emptied
    // just above.
    groups.openedSubtitleFileURLs.append(captions.urls);
    if (!videos.urls.isEmpty()) {
        groups.openedVideoFileURLs.append(videos.urls);
        groups.openedListTitles.append(restoredFileGroupTitle(videos.urls, records));
    }
    groups.openedFolderURLs.append(folders);
    for (const QUrl& folder : folders) groups.openedListTitles.append(lastPathComponent(folder.path()));
    return readOnlyMessage(captions, videos);
}
