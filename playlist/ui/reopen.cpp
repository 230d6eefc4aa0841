// Play with nothing loaded reopens what was opened last; a change of decoding
// mode or of the where folder reopens the playing entry in place.
#include "playlist/ui/playlist_controller.h"

#include "platform/alerts.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "playlist/library_services.h"
#include "playlist/opening_request.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_builders.h"
#include "playlist/playlist_model.h"
#include "playlist/reopen_playlists.h"

namespace {

// Group indexes tried after g0 fails: the later ones first, then the earlier ones.
QList<qint32> fallbackGroups(qint32 g0, qsizetype count) {
    // With g0 = 2 and count = 5 the order is 3, 4, 1, 0. g0 itself is left out because it has
    // already been tried; a single group gives an empty list.
    QList<qint32> order;
    for (qint32 g = g0 + 1; g < count; ++g) order.append(g);
    for (qint32 g = g0 - 1; g >= 0; --g) order.append(g);
    return order;
}

}  // namespace

// The window goes back to the file list before the groups are replaced. The returned text, if
// there is one, is what reOpenFile later shows in the read-only disk alert.
std::optional<QString> PlaylistController::loadRecentFdFlsData() {
    needs_.returnPlaylistToFileList();
    const std::optional<QString> message = restoreGroupsFromRecentRecord(*plist, *records);
    showFileListMode();
    return message;
}

// The leading :: in the body picks the free function; without it the name would find this member
// instead.
void PlaylistController::makePListWithFileWhenReOpen(const std::optional<QUrl>& wanted) {
    ::makePListWithFileWhenReOpen(*plist, libraryServices(), wanted);
}

bool PlaylistController::makePListWithFolderWhenReOpen(const std::optional<QUrl>& folderOrFile) {
    return ::makePListWithFolderWhenReOpen(*plist, libraryServices(), folderOrFile);
}

void PlaylistController::alertWhenRecentOpenFileFromNotWritableDisk(const QString& message) {
    AlertRequest request;
    request.title = localized(QStringLiteral("RODISK"));
    request.text = message;
    Alerts::show(request);
}

// Rebuilds the playlist from the last opening, tries other groups if that yields nothing, and then
// loads or asks for a file. Success is judged by plist1 being non-empty, not by return values.
void PlaylistController::reOpenFile() {
    // The body is a lambda, so a return inside it ends the lambda and hands control back to
    // guardBody.
    guardBody(QStringLiteral("reOpenFile"), [&] {
        needs_.beginActivity();
        const bool movieLoaded = needs_.isMovieLoaded();
        // Read before anything is saved or restored, so the steps below cannot change which branch
        // is taken.
        const bool isFolder = records->getSavedRecentIsFolder();
        std::optional<QString> readOnly;
        if (movieLoaded) {
            keepPositionOfLoadedMovie();
            saveTotalFdFlsData(QStringLiteral("auto"));
        } else {
            // The present list is saved before loadRecentFdFlsData overwrites the groups; an empty
            // list is not saved.
            if (!plist->plist1.isEmpty()) saveTotalFdFlsData(QStringLiteral("auto"));
            readOnly = loadRecentFdFlsData();
        }
        // Only a loaded movie names an entry to return to; otherwise the builders get no wish.
        const std::optional<QUrl> wanted = movieLoaded ? plist->current.reOpenURL : std::nullopt;
        if (isFolder) {
            makePListWithFolderWhenReOpen(wanted);
            if (!plist->plist1.isEmpty()) saveTotalFdFlsData(QStringLiteral("auto"));
        } else {
            makePListWithFileWhenReOpen(wanted);
            if (!plist->plist1.isEmpty()) {
                saveRecentFdFlsData(QStringLiteral("all"));
                // The title is refreshed between the two saves, so the total save already runs
                // with the new one.
                refreshFirstTitleInCurrentPList0UsingPList1();
                saveTotalFdFlsData(QStringLiteral("auto"));
            }
        }
        if (!movieLoaded && plist->plist1.isEmpty() && plist->groups.openedListTitles.size() >= 2) {
            const qint32 g0 = plist->groups.indexList;
            for (const qint32 group : fallbackGroups(g0, plist->groups.openedListTitles.size())) {
                // The index is set first because the group to open is chosen by it. On success it
                // stays on that group and the body ends without loadReOpenURL; if every group
                // fails, g0 is put back.
                plist->groups.indexList = group;
                continueOpenPlaylist();
                if (!plist->plist1.isEmpty()) {
                    needs_.startNextLoadPlaying();
                    needs_.stopLoadingIndicator();
                    return;
                }
            }
            plist->groups.indexList = g0;
        }
        if (plist->plist1.isEmpty()) {
            needs_.showNothingPlayable();
            needs_.openFile();
            return;
        }
        const GroupList& groups = plist->groups;
        // The alert needs both a message from the restore and a first opened file outside the
        // allowed folders; the isEmpty test guards first().
        if (readOnly && !groups.openedVideoFileURLs.isEmpty() &&
            !isAllowedFolderURLInSandbox(groups.openedVideoFileURLs.first()))
            alertWhenRecentOpenFileFromNotWritableDisk(*readOnly);
        const bool silentNativeMovie = needs_.isSilentInNativeMode();
        loadReOpenURL(isAutoPlayMenuOn() && !silentNativeMovie);
    });
}
