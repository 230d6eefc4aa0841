/*
 * Fills the file playlist from opened files or from a folder and picks the entry to start with.
 * Each builder empties the arrays, appends every URL with its stored or default record, takes a
 * current entry and saves whether the source was a folder. The folder builder first tries to
 * reopen a stored playlist and lists the folder only if that fails. The helpers at the end of the
 * chain depend on the order of openedVideoFileURLs, whose first element decides the starting
 * entry.
 */
#include "playlist/playlist_builders.h"

#include "platform/localized.h"
#include "playlist/file_records.h"
#include "playlist/folder_listing.h"
#include "playlist/media_extensions.h"
#include "playlist/reopen_playlists.h"
#include "playlist/series_rule.h"
#include "subtitles/caption_formats.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// The candidates of the allowed-folder strategy: the opened files and the
// listed videos of their series, in listing (natural) order, so that two
// series opened together come out in name order rather than by opened file.
QList<QUrl> seriesCandidates(QList<QUrl>& opened, const QList<QUrl>& listing) {
    QHash<QString, qsizetype> openedIndex;
    // Walking backwards lets the lowest index win when a path was opened twice, because insert
    // replaces the earlier value. The first element is the one that gets the listing's URL, and
    // chooseFirstOpenedFileAsCurrent looks up just that one.
    for (qsizetype i = opened.size() - 1; i >= 0; --i) openedIndex.insert(opened.at(i).path(), i);
    QList<QUrl> candidates;
    QSet<QString> taken;
    auto take = [&](const QUrl& url) {
        if (taken.contains(url.path())) return;
        taken.insert(url.path());
        candidates.append(url);
    };
    for (const QUrl& listed : listing) {
        const auto found = openedIndex.constFind(listed.path());
        if (found != openedIndex.cend()) {
            // The listing's URL stands for the opened file from now on, so
            // that later look-ups by URL equality find it in playList.
            opened[found.value()] = listed;
            take(listed);
        } else if (isListedMediaURL(listed) &&
                   std::any_of(opened.cbegin(), opened.cend(), [&](const QUrl& file) { return isSeries(listed, file); })) {
            take(listed);
        }
    }
    // Opened files of another folder are not in this listing; they still belong
    // to the playlist (a file deleted meanwhile does not).
    for (const QUrl& file : opened)
        if (QFileInfo::exists(file.path())) take(file);
    return candidates;
}

// Must run after the playlist is filled. The look-up compares whole URLs, not paths, and an empty
// playlist leaves the current entry as it was.
void chooseFirstOpenedFileAsCurrent(PlaylistModel& model) {
    const qsizetype index = model.groups.openedVideoFileURLs.isEmpty()
                                ? -1
                                : model.plist1.indexOf(model.groups.openedVideoFileURLs.first());
    // The opened file may be missing from the listing (deleted meanwhile, or
    // the folder cannot be listed): start at the first entry instead.
    if (index >= 0) {
        model.takeCurrentEntryAt(index);
    } else if (!model.plist1.isEmpty()) {
        model.takeCurrentEntryAt(0);
    }
}

// Falls back to 0 when there is no duration service or when every entry is unplayable, so the
// result is a valid index for any playlist that is not empty.
qsizetype firstPlayableIndex(const PlayListArrays& plist1, const LibraryServices& services) {
    if (!services.durationSecOfMovieFile) return 0;
    for (qsizetype i = 0; i < plist1.count(); ++i)
        if (services.durationSecOfMovieFile(plist1.playList().at(i).path()) != kUnplayableDuration) return i;
    return 0;
}

}  // namespace

QString fileGroupTitle(const QString& firstName, qsizetype count) {
    if (count < 2) return firstName;
    // The number shown is that of the other entries: a count of 3 passes firstName and 2.
    return localized(QStringLiteral("FILEINLIST")).arg(firstName).arg(count - 1);
}

std::optional<QUrl> currentGroupFolder(const GroupList& groups) {
    // When files are open they form group 0 and push the folders up by one. With files open,
    // indexList 2 means folder 1, and indexList 0 gives -1, which returns none because the file
    // group is current. Without files, indexList is the folder index itself.
    const qsizetype index = groups.openedVideoFileURLs.isEmpty() ? groups.indexList : groups.indexList - 1;
    if (index < 0 || index >= groups.openedFolderURLs.size()) return std::nullopt;
    return groups.openedFolderURLs.at(index);
}

void addCaptionFilesBesideOpenedVideos(PlaylistModel& model, const LibraryServices& services) {
    if (!services.realSubtitleURL) return;
    const QList<QUrl> videos = model.groups.openedVideoFileURLs;
    for (const QUrl& video : videos) {
        for (const QString& type : captions::captionFileTypes()) {
            for (const CaptionCandidate& found : services.realSubtitleURL(video, type, true, services.where.whereURL)) {
                if (!found.ptype.startsWith(u'v')) continue;
                if (thisURLsHaveURL(model.groups.openedSubtitleFileURLs, found.url)) continue;
                // The access check runs only if the folder test fails. A caption file that passes
                // neither is left out of the list.
                if (isAllowedFolderURLInSandbox(services.where, found.url) ||
                    isCanGetAccessToSubtitleFileURL(model.groups, found.url))
                    model.groups.openedSubtitleFileURLs.append(found.url);
            }
        }
    }
}

void makePListWithFilesFromAllowedSandbox(PlaylistModel& model, const LibraryServices& services) {
    GroupList& groups = model.groups;
    if (groups.openedVideoFileURLs.isEmpty()) return;
    // Only the folder of the first opened file is listed; opened files from elsewhere join the
    // candidates through the existence check in seriesCandidates.
    const QString folder = folderPathOfEntry(groups.openedVideoFileURLs.first().path());
    const QList<QUrl> listing = listFolderSkippingHidden(folder);
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    // This call also rewrites openedVideoFileURLs with the listing's URLs, so it has to come
    // before the set of opened paths is built and before the current entry is looked up.
    const QList<QUrl> candidates = seriesCandidates(groups.openedVideoFileURLs, listing);
    const std::optional<QVariantMap> total = services.records.totalFdFlsDic();
    QSet<QString> opened;
    for (const QUrl& url : groups.openedVideoFileURLs) opened.insert(url.path());
    for (const QUrl& candidate : candidates) {
        model.plist1.append(candidate, storedOrDefaultRecord(candidate, total));
        // Series siblings go to the end of the list, so its first element remains the file that
        // was opened first and is still the one chosen as current below.
        if (!opened.contains(candidate.path())) groups.openedVideoFileURLs.append(candidate);
        opened.insert(candidate.path());
    }
    addCaptionFilesBesideOpenedVideos(model, services);
    chooseFirstOpenedFileAsCurrent(model);
    services.records.saveRecentIsFolder(false);
}

void makePListWithFilesFromNotallowedSandbox(PlaylistModel& model, const LibraryServices& services) {
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    const std::optional<QVariantMap> total = services.records.totalFdFlsDic();
    // The opened files are taken in their given order, with no sorting, existence check or search
    // for siblings.
    for (const QUrl& file : model.groups.openedVideoFileURLs)
        model.plist1.append(file, storedOrDefaultRecord(file, total));
    chooseFirstOpenedFileAsCurrent(model);
    services.records.saveRecentIsFolder(false);
}

void makePListWithFolderFromAlwaysallowedSandbox(PlaylistModel& model, const LibraryServices& services) {
    const std::optional<QUrl> group = currentGroupFolder(model.groups);
    if (!group) return;
    QString folder = group->path();
    const std::optional<QString> stream = blurayStreamFolder(folder);
    // From here on the stream folder replaces the group's folder, both for the stored playlist and
    // for the listing.
    if (stream) folder = *stream;
    // On success the arrays and the recent-folder flag are not touched here any more.
    if (makePListWithFolderWhenReOpen(model, services, QUrl::fromLocalFile(folder))) return;

    const std::optional<QVariantMap> total = services.records.totalFdFlsDic();
    const QStringList names = listFolderNamesWithHidden(folder);
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    for (const QString& name : names) {
        const QUrl url = QUrl::fromLocalFile(folder + u'/' + name);
        if (isListedMediaURL(url)) model.plist1.append(url, storedOrDefaultRecord(url, total));
    }
    // A folder without listed media leaves an empty playlist, while the current entry and the
    // recent-folder flag keep their former values.
    if (model.plist1.isEmpty()) return;
    model.current.reOpenURL.reset();
    // Stream files may include unplayable ones, so a Blu-ray copy starts at the first entry whose
    // duration is not kUnplayableDuration; a plain folder starts at 0.
    model.takeCurrentEntryAt(stream ? firstPlayableIndex(model.plist1, services) : 0);
    services.records.saveRecentIsFolder(true);
}

void refreshFirstTitleInCurrentPList0UsingPList1(PlaylistModel& model) {
    const PlayListArrays& plist1 = model.plist1;
    QString title = plist1.isEmpty() ? localized(QStringLiteral("NOTOPENEDVIDEO"))
                                     : baseNameWithoutExtension(plist1.playList().first().path());
    // With no group titles there is no element 0 to replace.
    if (model.groups.openedListTitles.isEmpty()) return;
    if (plist1.count() >= 2) title = fileGroupTitle(title, plist1.count());
    model.groups.openedListTitles[0] = title;
}
